#!/bin/sh
# format_check.sh CLANG_FORMAT: fails, naming the files, when a tracked C++ file is
# not formatted as .clang-format says. Run `clang-format -i FILE` to fix one.
set -eu
format="$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list="$(git ls-files '*.cpp' '*.h')"
else
  list="$(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)"
fi
report="$(echo "$list" | xargs -P 4 -n 50 "$format" --dry-run --Werror 2>&1 || true)"
bad="$(echo "$report" | grep -o '^[^: ]*\.\(cpp\|h\):[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u)"
if [ -n "$bad" ]; then
  echo "not formatted with .clang-format:"
  echo "$bad"
  exit 1
fi
echo "every C++ file is formatted"
