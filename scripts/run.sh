#!/usr/bin/env bash
# Builds Kestrune and starts it.
#
#   scripts/run.sh             the Linux program, natively (X11)
#   scripts/run.sh --windows   the Windows program, under Wine
#
# On your desktop when there is a display (DISPLAY set); otherwise in a
# private virtual display (Xvfb), where you can watch it with a VNC viewer
# or take screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what this needs: a first start on a fresh machine installs the Linux
# toolchain and Qt (and a private display when there is none), not
# everything the tests need.
sets=(linux)
[ "${1:-}" != --windows ] || sets=(windows)
[ -n "${DISPLAY:-}" ] || sets+=(display)
scripts/install-deps.sh "${sets[@]}"

if [ "${1:-}" = --windows ]; then
    scripts/build-windows.sh kestrune
    if [ -n "${DISPLAY:-}" ]; then
        export KESTRUNE_USE_DISPLAY=1
    else
        echo "No display: Kestrune runs in a private virtual display (Xvfb)." >&2
    fi
    # shellcheck source=SCRIPTDIR/lib/wine.sh
    . scripts/lib/wine.sh
    exec scripts/wine-session.sh "${KESTRUNE_PREFIX:-$HOME/.kestrune-wine}" "$wine" build/windows/kestrune.exe
fi
[ "$#" -eq 0 ] || { echo "usage: $0 [--windows]" >&2; exit 2; }

scripts/configure.sh build/linux -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF >/dev/null
cmake --build build/linux --target kestrune
if [ -n "${DISPLAY:-}" ]; then
    exec build/linux/kestrune
fi

# No display: a private one, stopped with the program.
# shellcheck source=SCRIPTDIR/lib/xvfb.sh
. scripts/lib/xvfb.sh
xvfb_folder=$(mktemp -d)
xvfb_pid=""
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$xvfb_folder"' EXIT
xvfb_start "$xvfb_folder" 1280x1024x24
echo "No display: Kestrune runs in a private virtual display ($DISPLAY)." >&2
build/linux/kestrune
