#!/bin/sh
# Fails when a program folder includes a header from a folder above it.
# Usage: check-layers.sh SOURCE_DIR LAYER...   (layers bottom to top; host sits on pc alone)
set -u
src=$1; shift
order="$*"
rank() { i=0; for l in $order; do [ "$l" = "$1" ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
bad=0
for dir in $order host; do
  [ -d "$src/$dir" ] || continue
  if [ "$dir" = host ]; then mine=$(rank pc); else mine=$(rank "$dir"); fi
  for f in $(find "$src/$dir" -name '*.cpp' -o -name '*.h' | sort); do
    for inc in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$f" | sort -u); do
      [ "$inc" = "$dir" ] && continue
      [ "$dir" = host ] && [ "$inc" = host ] && continue
      theirs=$(rank "$inc")
      [ "$theirs" -lt 0 ] && continue
      if [ "$theirs" -gt "$mine" ]; then
        grep -n "#[[:space:]]*include[[:space:]]*\"$inc/" "$f" | sed "s|^|${f#$src/}:|;s|\$|   ($dir may not include $inc)|"
        bad=$((bad + $(grep -c "#[[:space:]]*include[[:space:]]*\"$inc/" "$f")))
      fi
    done
  done
done
[ "$bad" -eq 0 ] && exit 0
echo "$bad include(s) against the folder order: $order" >&2
exit 1
