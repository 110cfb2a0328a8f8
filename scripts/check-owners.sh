#!/bin/sh
# Fails when a program folder writes a shared record, or a field of one, that another folder
# owns (scripts/state-owners). Sees assignments, increments and non-const references taken,
# also through a reference or pointer taken to a record or a part of one, or of a slot type the
# table names, within the function that takes it; model/ holds the records and their request
# functions, and is not checked, and so is the folder the table says holds a record.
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
      if (w[1] == "type") { slotof[w[2]] = w[3]; types = types (types == "" ? "" : "|") w[2]; continue }
      if (w[1] == "held") { holder[w[2]] = w[3]; continue }
      owner[w[1]] = w[2]
      r = w[1]; sub(/\..*/, "", r)
      if (!(r in seen)) { seen[r] = 1; recs = recs (recs == "" ? "" : "|") r }
    }
    name = "(" recs ")\\.[A-Za-z_][A-Za-z_0-9]*"
    lead = "(^|[^A-Za-z0-9_.>])"
    index_ = "(\\[[^]]*\\])*"
    assign = lead name index_ "(\\.[A-Za-z_][A-Za-z_0-9]*" index_ ")*[ \t]*(([-+*/%|&^]|<<|>>)?=([^=]|$)|\\+\\+|--)"
    # A field of a record with the indexes and fields after it: rec.slot[2].size.
    path = name index_ "(\\.[A-Za-z_][A-Za-z_0-9]*" index_ ")*"
    bump = "(\\+\\+|--)[ \t]*" path
    ref = "&[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*[:=][ \t]*" path
    pointer = "\\*[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*=[ \t]*&[ \t]*" path
    typed = "(^|[^A-Za-z0-9_])(" types ")[ \t]*[&*][ \t]*[A-Za-z_][A-Za-z_0-9]*"
    bad = 0
  }
  FNR == 1 { file = FILENAME; sub("^" src, "", file); dir = file; sub(/\/.*/, "", dir); forget() }
  # A function ends: its references and pointers go with it.
  /^}/ { forget() }
  {
    text = $0
    if (text !~ /"/) sub(/\/\/.*/, "", text)
    # A reference or pointer to a record (or a part of one) names the record where it is used,
    # so that a write through it is seen as one to the record: first those taken before, then
    # those this line takes.
    text = named(text)
    remember(text)
    text = named(text)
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
      # The longest listed prefix owns the write; a record without a line of its own is held to
      # its listed fields only, and so is a field without one to its listed subfields.
      key = names[i]
      while (!(key in owner) && key ~ /\./) sub(/\.[^.]*$/, "", key)
      if (!(key in owner)) continue
      who = owner[key]
      if (who != dir && !held(key)) {
        printf "%s:%d:%s   (%s belongs to %s)\n", file, FNR, $0, names[i], who
        ++bad
      }
    }
  }
  function forget(   a) { for (a in alias) delete alias[a] }
  # Whether the folder that holds the record (or part) key is the one of the file being read.
  function held(key) {
    for (;;) {
      if ((key in holder) && holder[key] == dir) return 1
      if (key !~ /\./) return 0
      sub(/\.[^.]*$/, "", key)
    }
  }
  # Each reference ID taken to a record path (& ID = path, & ID : path), pointer taken to one
  # (* ID = &path) or reference or pointer of a slot type.
  function remember(s,   rest, m, id, t) {
    rest = s
    while (match(rest, ref)) { m = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH); take(m, field(m)) }
    rest = s
    while (match(rest, pointer)) { m = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH); take(m, field(m)) }
    if (types == "") return
    rest = s
    while (match(rest, typed)) {
      m = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
      t = m; sub(/^[^A-Za-z_]/, "", t); sub(/[ \t]*[&*].*/, "", t)
      take(m, slotof[t])
    }
  }
  # The name after the & or * in declaration m stands for path.
  function take(m, path,   id) {
    id = m; sub(/^[^&*]*[&*][ \t]*/, "", id); sub(/[^A-Za-z_0-9].*/, "", id)
    if (id != "") alias[id] = path
  }
  # s with every use of a remembered name as the record path it stands for.
  function named(s,   a, out, m, lead) {
    for (a in alias) {
      out = ""; s = " " s
      while (match(s, "[^A-Za-z0-9_.>]" a "(\\.|->)")) {
        m = substr(s, RSTART, RLENGTH); lead = substr(m, 1, 1)
        out = out substr(s, 1, RSTART - 1) lead alias[a] "."
        s = substr(s, RSTART + RLENGTH)
      }
      s = substr(out s, 2)
    }
    return s
  }
  # The written name down to its last field, indexes dropped: rec.slot[2].size is rec.slot.size.
  function field(s,   f) {
    match(s, name "(" index_ "\\.[A-Za-z_][A-Za-z_0-9]*)*")
    f = substr(s, RSTART, RLENGTH)
    gsub(/\[[^]]*\]/, "", f)
    return f
  }
  END {
    if (bad) printf "%d write(s) to a record that another folder owns (%s): ask its owner\n", bad, table > "/dev/stderr"
    exit bad ? 1 : 0
  }' $files
