#!/usr/bin/env bash
# Builds Kestrune for Windows and starts it. On Linux it runs under Wine:
# on your desktop when there is a display, otherwise in a private virtual
# display (Xvfb), where you can watch it with a VNC viewer or take screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build-windows.sh

if [ -n "${DISPLAY:-}" ]; then
    export KESTRUNE_USE_DISPLAY=1
else
    echo "No display: Kestrune runs in a private virtual display (Xvfb)." >&2
fi
# shellcheck source=SCRIPTDIR/lib/wine.sh
. scripts/lib/wine.sh
exec scripts/wine-session.sh "${KESTRUNE_PREFIX:-$HOME/.kestrune-wine}" "$wine" build/windows/kestrune.exe
