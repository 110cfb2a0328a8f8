#!/bin/sh
# Fails when a program folder's target in CMakeLists.txt does not link exactly the folders its
# sources include: one it includes and does not link, or one it links and includes nothing of.
# A folder's target is the korvante_library made of it, or the executable whose first source
# lies in it; the deepest target folder holding a file or a header owns it (host/sdl, not host).
# Usage: check-links.sh SOURCE_DIR FOLDER...
set -u
src=$1; shift
[ -f "$src/CMakeLists.txt" ] || { echo "check-links.sh: no $src/CMakeLists.txt" >&2; exit 2; }
files=""
for dir in "$@"; do
  [ -d "$src/$dir" ] && files="$files $(find "$src/$dir" -name '*.cpp' -o -name '*.h' | sort | tr '\n' ' ')"
done
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
out=$(awk -v src="$src/" -v cmake="$src/CMakeLists.txt" -v folders="$*" '
  # The deepest target folder that path lies in, else "".
  function ownerof(path,   d, best) {
    best = ""
    for (d in targetof) if (index(path, d "/") == 1 && length(d) > length(best)) best = d
    return best
  }
  function checked(dir,   n, i, f) {
    n = split(folders, f, " ")
    for (i = 1; i <= n; i++) if (dir == f[i] || index(dir, f[i] "/") == 1) return 1
    return 0
  }
  # One call of korvante_library, add_executable or target_link_libraries, without comments.
  function command(text,   w, n, i, verb, name, dir, start) {
    gsub(/[()]/, " ", text)
    n = split(text, w, /[ \t]+/)
    i = (w[1] == "" ? 2 : 1)
    verb = w[i]; name = w[i + 1]
    if (name ~ /^\$/) return
    if (verb == "korvante_library") { dir = w[i + 2]; start = i + 3 }
    else if (verb == "add_executable") {
      dir = w[i + 2]
      if (dir !~ /\//) return
      sub(/\/[^\/]*$/, "", dir)
      start = n + 1
    } else start = i + 2
    if (dir != "") { targetof[dir] = name; dirof[name] = dir }
    for (; start <= n; start++) {
      if (w[start] ~ /^(PUBLIC|PRIVATE|INTERFACE)$/ || w[start] == "") continue
      links[name] = links[name] " " w[start]
    }
  }
  FILENAME == cmake {
    if (open == "" && $0 !~ /^[ \t]*(korvante_library|add_executable|target_link_libraries)[ \t]*\(/) next
    line = $0; sub(/#.*/, "", line)
    open = open " " line
    depth += gsub(/\(/, "(", line) - gsub(/\)/, ")", line)
    if (depth <= 0) { command(open); open = ""; depth = 0 }
    next
  }
  FNR == 1 {
    file = FILENAME; sub("^" src, "", file)
    mine = ownerof(file)
    if (mine == "") {
      dir = file; sub(/\/[^\/]*$/, "", dir)
      if (!(dir in said)) { print dir ": sources without a target in CMakeLists.txt"; said[dir] = 1 }
    }
  }
  mine != "" && /^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\// {
    path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    theirs = ownerof(path)
    if (theirs != "" && theirs != mine && !((mine, theirs) in uses)) uses[mine, theirs] = file ":" FNR
  }
  END {
    for (mine in targetof) {
      if (!checked(mine)) continue
      n = split(links[targetof[mine]], w, " ")
      for (i = 1; i <= n; i++) if (w[i] in dirof) linked[mine, dirof[w[i]]] = 1
    }
    for (key in uses) {
      split(key, pair, SUBSEP)
      if (!(key in linked)) { print uses[key] ": " pair[1] " includes " pair[2] ", which " targetof[pair[1]] " does not link" }
    }
    for (key in linked) {
      split(key, pair, SUBSEP)
      if (!(key in uses)) { print pair[1] ": " targetof[pair[1]] " links " pair[2] ", which no source of " pair[1] " includes" }
    }
  }
' "$src/CMakeLists.txt" $files | sort)
[ -z "$out" ] && exit 0
echo "$out"
echo "$(echo "$out" | wc -l) difference(s) between the includes and the links in CMakeLists.txt" >&2
exit 1
