#!/usr/bin/env bash
# Checks that the C++ files under src/, tests/, bench/ and tools/ are formatted as .clang-format
# says. Lists every file that is not and exits 1; with --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
files=$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                        'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs "$CLANG_FORMAT" -i
  exit 0
fi
unformatted=0
for f in $files; do
  if ! "$CLANG_FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    unformatted=1
  fi
done
if [ "$unformatted" -ne 0 ]; then
  echo "run scripts/check-format.sh --fix (or $CLANG_FORMAT -i on the files above)"
  exit 1
fi
echo "every C++ file is formatted"
