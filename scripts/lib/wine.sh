# shellcheck shell=bash
# The Wine loader, in $wine, for every script that runs a Windows program:
# sourced by scripts/wine-session.sh, run.sh, bench.sh and tests/lib.sh.
# Debian's /usr/bin/wine falls back to its 64-bit loader without wine32, so
# that loader is taken directly when it is there, else wine64 or wine on PATH.
if [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    wine=$(command -v wine64 || command -v wine)
fi
