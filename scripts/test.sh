#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the layout of every C++ file, and the Windows build (MinGW-w64);
#   2. while the compilers work, on the side at low priority: the run's clean
#      Wine prefix (in a display of its own), the packages, signed with a
#      throwaway certificate and verified, and the Debian package, linted (lintian, AppStream), installed,
#      started and removed;
#   3. the scenario tests on the simulated desktop, built with GCC; then
#      built with Clang under AddressSanitizer + UndefinedBehaviorSanitizer;
#      then clang-tidy (also over the Windows layer) and cppcheck
#      (scripts/check-code.sh);
#   4. on a quiet machine, nothing compiling beside them: the Windows tests
#      under Wine, the end-to-end walk through the real kestrune.exe, the
#      walk on desks of two monitors, and the install walk (installed,
#      upgraded and removed under Wine); then the Linux program's walks in
#      Xvfb, without and with a window manager and on two monitors, after
#      the self-tests of their X observer and of the Wayland desktop, and
#      its walk on a headless sway and weston; these
#      check timing (the foreground back within one tick, the clip
#      refreshed, the pointer held through a refused upgrade), so nothing
#      runs beside them.
# Every Wine session starts from a copy of one clean prefix, made once per run.
# Compilers run through ccache (~/.cache/ccache) and clang-tidy's findings are
# kept per unit (~/.cache/kestrune-tidy), so a second run compiles and checks
# almost nothing anew. Ends with each phase's time.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
times=build/phase-times.txt
: >"$times"
run_started=$SECONDS

# phase <name> <command...>: runs one phase and notes its time and outcome.
# The command runs as a job of its own so that set -e holds inside it.
phase() {
    local name=$1 started=$SECONDS status=0
    shift
    echo "== $name"
    "$@" &
    wait $! || status=$?
    printf '%s\t%s\t%s\n' "$name" "$((SECONDS - started))" \
        "$([ "$status" -eq 0 ] && echo ok || echo "FAILED ($status)")" >>"$times"
    return "$status"
}

print_times() {
    local status=$?
    # A run that stops early stops its side work too.
    if [ -n "${side_pid:-}" ] && kill -0 "$side_pid" 2>/dev/null; then
        pkill -TERM -P "$side_pid" 2>/dev/null || true
        kill "$side_pid" 2>/dev/null || true
    fi
    echo
    echo "== Phase times (s)"
    awk -F'\t' '{ printf "  %-44s %5d  %s\n", $1, $2, $3 }' "$times"
    printf '  %-44s %5d  %s\n' "whole run" "$((SECONDS - run_started))" \
        "$([ "$status" -eq 0 ] && echo ok || echo FAILED)"
    return "$status"
}
trap print_times EXIT

clean_prefix=build/wine/clean
# fresh_prefix <dir>: a copy of the run's clean Wine prefix.
fresh_prefix() {
    rm -rf "$1"
    cp -a "$clean_prefix" "$1"
}

make_clean_prefix() {
    rm -rf "$clean_prefix"
    scripts/wine-session.sh "$clean_prefix" true
}

# The project's version and three later ones, for the upgrades.
versions() {
    local major minor patch step
    IFS=. read -r major minor patch <build/windows/kestrune-version.txt
    for step in 0 1 2 3; do echo "$major.$minor.$((patch + step))"; done
}

# The side work: none of it checks timing, and it never runs beside a walk
# that does (it is waited for before them).
side_work() {
    phase "side: clean Wine prefix" make_clean_prefix
    # shellcheck disable=SC2046
    phase "side: packages, signed and verified" tests/packaging/signed-packages.sh build/packages/ci $(versions)
    phase "side: Debian package, linted, installed and removed" bash -c '
        scripts/package-deb.sh --out build/packages/deb
        tests/packaging/deb-lint.sh build/packages/deb/kestrune_*.deb
        tests/packaging/deb-walk.sh build/packages/deb/kestrune_*.deb'
}

phase "install what is missing" scripts/install-deps.sh
phase "layout (clang-format)" scripts/check-code.sh format
phase "Windows build (MinGW-w64)" scripts/build-windows.sh

mkdir -p build/logs
side_log=build/logs/side-work.log
echo "== On the side, at low priority (output in $side_log): the clean Wine prefix and the packages"
(
    renice -n 10 -p "$BASHPID" >/dev/null
    trap - EXIT
    side_work
) >"$side_log" 2>&1 &
side_pid=$!

phase "native build (GCC)" bash -c '
    scripts/configure.sh build/native -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WARNINGS_AS_ERRORS=ON
    cmake --build build/native -j"$(nproc)"'
phase "native scenario tests" ctest --test-dir build/native --output-on-failure -j"$(nproc)"
phase "Clang build and tests under ASan + UBSan" scripts/check-code.sh sanitize
phase "clang-tidy (native and Windows layer)" scripts/check-code.sh tidy
phase "cppcheck" scripts/check-code.sh cppcheck

echo "== Waiting for the side work"
side_status=0
wait "$side_pid" || side_status=$?
cat "$side_log"
[ "$side_status" -eq 0 ] || { echo "test: the side work failed ($side_status)" >&2; exit 1; }

echo "== Nothing compiles from here on: the checks that time the program"
fresh_prefix build/wine/tests
phase "Windows tests under Wine" scripts/wine-session.sh build/wine/tests \
    ctest --test-dir build/windows --output-on-failure
fresh_prefix build/wine/walk
phase "end-to-end walk" scripts/wine-session.sh build/wine/walk \
    tests/e2e/walk.sh build/windows/kestrune.exe build/windows/kestrune-driver.exe build/screenshots
fresh_prefix build/wine/monitors
phase "end-to-end walk on two monitors" \
    env KESTRUNE_SCREEN=2304x1024x24 scripts/wine-session.sh build/wine/monitors \
    tests/e2e/monitors.sh build/windows/kestrune.exe build/windows/kestrune-driver.exe
# The install walk holds a trapped copy through a refused upgrade and checks
# that the pointer stays held: it checks timing too.
fresh_prefix build/wine/install
# shellcheck disable=SC2046
phase "install walk" scripts/wine-session.sh build/wine/install \
    tests/e2e/install-walk.sh build/packages/ci build/windows/kestrune-driver.exe $(versions)
# The Linux program, natively: first the observer is shown to see true.
phase "Linux: the observer's self-test" tests/e2e/x11/probe-selftest.sh build/native/kestrune_xprobe
phase "Linux: the Wayland desktop's self-test" \
    tests/e2e/wayland/harness-selftest.sh build/native/kestrune_wlpointer
phase "Linux walk, no window manager" \
    tests/e2e/x11/walk.sh build/native/kestrune build/native/kestrune_xprobe
phase "Linux walk under openbox" \
    tests/e2e/x11/walk.sh build/native/kestrune build/native/kestrune_xprobe "openbox --sm-disable"
phase "Linux walk on two monitors" \
    tests/e2e/x11/monitors.sh build/native/kestrune build/native/kestrune_xprobe
phase "Linux walk on Wayland (sway and weston)" \
    tests/e2e/wayland/walk.sh build/native/kestrune build/native/kestrune_wlpointer
