#!/usr/bin/env bash
# Runs a test program on a private X display of its own (Xvfb, as
# scripts/lib/xvfb.sh starts it), and stops that display after.
#
#   tests/x11/with_xvfb.sh <program> [arguments...]
set -uo pipefail

# shellcheck source=SCRIPTDIR/../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"

folder=$(mktemp -d) || exit 1
xvfb_pid=""
stop() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$folder"
}
trap stop EXIT
xvfb_start "$folder" 1280x1024x24 || exit 1
"$@"
