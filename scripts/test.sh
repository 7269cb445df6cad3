#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the scenario tests on the simulated desktop (native build);
#   2. the code checks (scripts/check-code.sh): the scenario tests under
#      AddressSanitizer + UndefinedBehaviorSanitizer and built with Clang,
#      then clang-tidy and cppcheck;
#   3. the Windows build: the same tests as Windows programs under Wine,
#      then the end-to-end walk through the real kestrune.exe.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== Scenario tests on the simulated desktop"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WARNINGS_AS_ERRORS=ON
cmake --build build/native -j"$(nproc)"
ctest --test-dir build/native --output-on-failure

scripts/check-code.sh

echo "== The Windows program, its tests under Wine, and the end-to-end walk"
scripts/build-windows.sh
scripts/wine-session.sh build/windows/wineprefix bash -c '
    set -e
    ctest --test-dir build/windows --output-on-failure
    tests/e2e/walk.sh build/windows/kestrune.exe build/windows/kestrune-driver.exe build/screenshots
'
