#!/usr/bin/env bash
# Checks that the project's C and C++ sources follow .clang-format, changing
# nothing: lists each file that differs and fails when any does.
#
#   scripts/check-format.sh            every tracked source
#   scripts/check-format.sh FILE...    just these
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
fi
[ ${#files[@]} -gt 0 ] || { echo "no sources to check" >&2; exit 1; }
failed=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror --style=file "$f" > /dev/null 2>&1 || failed+=("$f")
done
if [ ${#failed[@]} -gt 0 ]; then
  printf '%s\n' "${failed[@]}"
  echo "${#failed[@]} of ${#files[@]} files differ from .clang-format (clang-format -i FILE shows how)" >&2
  exit 1
fi
echo "${#files[@]} files follow .clang-format"
