#!/usr/bin/env bash
# Checks that the tracked C++ files are laid out as .clang-format says, and
# lists the ones that are not. Prints nothing else and changes nothing; to
# mend a file: clang-format -i <file>.
set -uo pipefail
cd "$(dirname "$0")/.."

flagged=0
total=0
while IFS= read -r -d '' file; do
    total=$((total + 1))
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "check-format: $file"
        flagged=$((flagged + 1))
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')

echo "check-format: $flagged of $total files need clang-format"
[ "$flagged" -eq 0 ]
