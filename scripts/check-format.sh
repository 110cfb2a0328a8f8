#!/bin/sh
# Fails when a C++ file of the project differs from the style in .clang-format, naming each one.
# Usage: check-format.sh [SOURCE_DIR]
set -u
cd "${1:-$(dirname "$0")/..}"
files=$(find . \( -path './build*' -o -path './.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
bad=0
for f in $files; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || { echo "${f#./}: not in the style of .clang-format (clang-format -i ${f#./})"; bad=$((bad + 1)); }
done
[ "$bad" -eq 0 ] || { echo "check-format: $bad file(s) to format" >&2; exit 1; }
