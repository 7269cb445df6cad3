#!/usr/bin/env bash
# Configures one build folder with CMake and Ninja:
#   scripts/configure.sh <build-dir> [cmake options...]
# A folder configured before with another generator is configured anew.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1
shift
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
exec cmake -G Ninja -S . -B "$dir" "$@"
