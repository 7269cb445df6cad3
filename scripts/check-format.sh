#!/usr/bin/env bash
# Checks that the tracked C++ files are laid out as .clang-format says, and
# lists the ones that are not. Prints nothing else and changes nothing; to
# mend a file: clang-format -i <file>. Looks at several files at once, one
# clang-format per core.
set -uo pipefail
cd "$(dirname "$0")/.."

total=$(git ls-files -- '*.cpp' '*.h' | wc -l)
flagged=$(git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 -n 8 -P "$(nproc)" sh -c '
        for file; do
            clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "check-format: $file"
        done' check-format |
    sort)
[ -z "$flagged" ] || echo "$flagged"
count=$(printf '%s' "$flagged" | grep -c '^check-format:')
echo "check-format: $count of $total files need clang-format"
[ "$count" -eq 0 ]
