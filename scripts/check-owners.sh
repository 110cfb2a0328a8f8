#!/bin/sh
# Fails when a program folder writes a shared record, or a field of one, that another folder
# owns (scripts/state-owners). Sees assignments, increments and non-const references taken;
# model/ holds the records and their request functions, and is not checked.
# Usage: check-owners.sh SOURCE_DIR OWNERS_TABLE FOLDER...
set -u
src=$1 table=$2; shift 2
files=""
for dir in "$@"; do
  [ "$dir" = model ] && continue
  [ -d "$src/$dir" ] && files="$files $(find "$src/$dir" -name '*.cpp' -o -name '*.h' | sort | tr '\n' ' ')"
done
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
awk -v src="$src/" -v table="$table" '
  BEGIN {
    while ((getline line < table) > 0) {
      if (line ~ /^#/ || line !~ /[^ \t]/) continue
      split(line, w, /[ \t]+/)
      owner[w[1]] = w[2]
      r = w[1]; sub(/\..*/, "", r)
      if (!(r in seen)) { seen[r] = 1; recs = recs (recs == "" ? "" : "|") r }
    }
    name = "(" recs ")\\.[A-Za-z_][A-Za-z_0-9]*"
    lead = "(^|[^A-Za-z0-9_.>])"
    index_ = "(\\[[^]]*\\])*"
    assign = lead name index_ "(\\.[A-Za-z_][A-Za-z_0-9]*" index_ ")*[ \t]*(([-+*/%|&^]|<<|>>)?=([^=]|$)|\\+\\+|--)"
    bump = "(\\+\\+|--)[ \t]*" name
    ref = "&[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*[:=][ \t]*" name
    bad = 0
  }
  FNR == 1 { file = FILENAME; sub("^" src, "", file); dir = file; sub(/\/.*/, "", dir) }
  {
    text = $0
    if (text !~ /"/) sub(/\/\/.*/, "", text)
    written = ""
    rest = text
    while (match(rest, assign)) { at = RSTART; len = RLENGTH; written = written " " field(substr(rest, at, len)); rest = substr(rest, at + len) }
    rest = text
    while (match(rest, bump)) { at = RSTART; len = RLENGTH; written = written " " field(substr(rest, at, len)); rest = substr(rest, at + len) }
    rest = text
    if (text !~ /const/)
      while (match(rest, ref)) { at = RSTART; len = RLENGTH; written = written " " field(substr(rest, at, len)); rest = substr(rest, at + len) }
    n = split(written, names, " ")
    for (i = 1; i <= n; ++i) {
      split(names[i], part, ".")
      # A record without a line of its own is held to its listed fields only.
      if (!(names[i] in owner) && !(part[1] in owner)) continue
      who = (names[i] in owner) ? owner[names[i]] : owner[part[1]]
      if (who != dir) {
        printf "%s:%d:%s   (%s belongs to %s)\n", file, FNR, $0, names[i], who
        ++bad
      }
    }
  }
  function field(s) { match(s, name); return substr(s, RSTART, RLENGTH) }
  END {
    if (bad) printf "%d write(s) to a record that another folder owns (%s): ask its owner\n", bad, table > "/dev/stderr"
    exit bad ? 1 : 0
  }' $files
