#!/usr/bin/env bash
# Cross-builds the Windows program (build/windows/kestrune.exe), its test
# programs and the end-to-end driver with MinGW-w64; only the named targets
# when given (scripts/build-windows.sh kestrune bench-launch).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/configure.sh build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WARNINGS_AS_ERRORS=ON
cmake --build build/windows -j"$(nproc)" ${1:+--target "$@"}
