#!/usr/bin/env bash
# Walks the Linux program on a desk of two monitors: one wide Xvfb screen
# (started with -noreset, so the monitors outlive every client) split by
# xrandr --setmonitor, the primary one on the right. The main window must
# open wholly on the primary monitor, and a trapped pointer, pushed at every
# edge of both, must stay in it.
#
#   tests/e2e/x11/monitors.sh <kestrune> <kestrune_xprobe>
#
# Prints a PASS or FAIL line per check and ends with "N passed, M failed".
set -uo pipefail

kestrune=$(realpath "$1")
xprobe=$(realpath "$2")
password=Kestrel9

# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "$0")/lib.sh"

home=$(mktemp -d)
mkdir -m 0700 "$home/runtime"
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    stop_xvfb
    rm -rf "$home"
}
trap cleanup EXIT

start_xvfb 2560x1024x24 || exit 1
# Left: 0..1279; right, the primary: 1280..2559. The first takes the
# screen's output, whose own monitor then goes.
xrandr --setmonitor "*right" 1280/338x1024/270+1280+0 screen >/dev/null
xrandr --setmonitor left 1280/338x1024/270+0+0 none >/dev/null
check_quietly "the display has two monitors" bash -c "xrandr --listmonitors | grep -q 'Monitors: 2'"

env -u XDG_CONFIG_HOME -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
    XDG_SESSION_TYPE=x11 "$kestrune" >"$home/program.log" 2>&1 &
program_pid=$!
check "the main window shows" wait_until 100 "$xprobe" window frmTrap

# Wholly on one monitor: the left one or the right one, never across both.
on_one_monitor() {
    local x y w h
    read -r x y w h <<<"$("$xprobe" window frmTrap)" || return 1
    if { ((x >= 0 && x + w <= 1280)) || ((x >= 1280 && x + w <= 2560)); } &&
        ((y >= 0 && y + h <= 1024)); then
        return 0
    fi
    echo "the window is at $x,$y, ${w}x$h"
    return 1
}
on_primary() {
    local x y w h
    read -r x y w h <<<"$("$xprobe" window frmTrap)" || return 1
    ((x >= 1280 && x + w <= 2560 && y >= 0 && y + h <= 1024)) && return 0
    echo "the window is at $x,$y, ${w}x$h"
    return 1
}
check_quietly "it opens wholly on the primary monitor, the right one" on_primary

sleep 0.5
xdotool key alt+p
wait_until 50 "$xprobe" window frmChangePass
xdotool type "$password"
xdotool key Tab
xdotool type "$password"
xdotool key Return
sleep 0.5
xdotool key alt+t
check "Trap Mouse takes the pointer and the keyboard" \
    wait_until 50 bash -c "[ \"\$('$xprobe' grab-pointer)\" = held ]"

held_everywhere() {
    local spot at
    at=$("$xprobe" window frmTrap) || return 1
    for spot in "0 0" "1279 512" "1280 512" "2559 0" "2559 1023" "0 1023" "1300 1000"; do
        # shellcheck disable=SC2086
        xdotool mousemove $spot
        sleep 0.1
        # shellcheck disable=SC2086
        pointer_inside $at || return 1
    done
}
check_quietly "pushed at every edge of both monitors, the pointer stays in the window" \
    held_everywhere
check_quietly "and the window is still wholly on one monitor" on_one_monitor

tally
