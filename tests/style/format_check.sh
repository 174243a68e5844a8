#!/bin/sh
# format_check.sh CLANG_FORMAT: fails, naming the files, when a tracked C++ file is
# not formatted as .clang-format says. Run `clang-format -i FILE` to fix one.
set -eu
format="$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files="$(git ls-files '*.cpp' '*.h')"
else
  files="$(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)"
fi
bad=""
for f in $files; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "not formatted with .clang-format:$bad"
  exit 1
fi
echo "every C++ file is formatted"
