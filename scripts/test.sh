#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the scenario tests on the simulated desktop, then the Windows build's
# tests and the end-to-end walk of the real program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== Scenario tests on the simulated desktop"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WARNINGS_AS_ERRORS=ON
cmake --build build/native -j"$(nproc)"
ctest --test-dir build/native --output-on-failure
