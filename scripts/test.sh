#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the scenario tests on the simulated desktop (native build);
#   2. the code checks (scripts/check-code.sh): the layout, the scenario tests under
#      AddressSanitizer + UndefinedBehaviorSanitizer and built with Clang,
#      then clang-tidy and cppcheck;
#   3. the Windows build: the same tests as Windows programs under Wine,
#      then the end-to-end walk through the real kestrune.exe, on one
#      monitor and on desks of two;
#   4. the packages, signed with a throwaway certificate, installed,
#      upgraded and removed under Wine.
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

echo "== The end-to-end walk on desks of two monitors"
KESTRUNE_SCREEN=2304x1024x24 scripts/wine-session.sh build/windows/wineprefix \
    tests/e2e/monitors.sh build/windows/kestrune.exe build/windows/kestrune-driver.exe

echo "== The packages: signed with a throwaway certificate, installed, upgraded and removed"
# The project's version and three later ones, for the upgrades.
IFS=. read -r major minor patch <build/windows/kestrune-version.txt
versions=()
for step in 0 1 2 3; do versions+=("$major.$minor.$((patch + step))"); done
tests/packaging/signed-packages.sh build/packages/ci "${versions[@]}"
# A prefix of its own, where nothing was installed yet: a copy of the one above.
rm -rf build/windows/wineprefix-install
[ -d build/windows/wineprefix ] && cp -a build/windows/wineprefix build/windows/wineprefix-install
scripts/wine-session.sh build/windows/wineprefix-install \
    tests/e2e/install-walk.sh build/packages/ci build/windows/kestrune-driver.exe "${versions[@]}"
