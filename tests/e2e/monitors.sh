#!/usr/bin/env bash
# Walks the real program on desks of two monitors: one wide virtual X screen
# split by xrandr, which Wine shows as separate monitors once its XRandR
# support is off (UseXRandR=N) and reads when its server starts. Each desk:
# side by side, the primary on the right (the left monitor at negative
# coordinates), and a 1024x768 monitor beside a 1280x1024 primary, which
# leaves a gap below the small one. Run inside
#   KESTRUNE_SCREEN=2304x1024x24 scripts/wine-session.sh <prefix> tests/e2e/monitors.sh <kestrune.exe> <kestrune-driver.exe>
#
# Prints a PASS or FAIL line per check and ends with "N passed, M failed".
set -uo pipefail

program_exe=$(realpath "$1")
driver_exe=$(realpath "$2")

# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
x11_key='HKCU\Software\Wine\X11 Driver'

# Monitors as "name WxH+X+Y", the primary's name starting with "*"; the
# first takes the X screen's output, the others none.
set_monitors() {
    local name output=screen spec
    for name in $(xrandr --listmonitors | awk 'NR > 1 { print $2 }' | tr -d '*+'); do
        xrandr --delmonitor "$name" >/dev/null 2>&1
    done
    for spec in "$@"; do
        set -- $spec
        # Physical sizes at 96 DPI, in millimetres.
        local w=${2%%x*} rest=${2#*x}
        local h=${rest%%+*} at=${rest#*+}
        xrandr --setmonitor "$1" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$at" "$output" >/dev/null
        output=none
    done
    restart_wineserver
}

# xdotool sends the X pointer to the X screen's corners and to each x,y given
# (the monitors' centres).
pointer_by_xdotool() {
    local spot
    for spot in 0,0 2303,0 0,1023 2303,1023 "$@"; do
        xdotool mousemove "${spot%,*}" "${spot#*,}"
        sleep 0.2
        phase monitors-pointer-held
    done
}

desk() {
    local title=$1 centres=$2
    shift 2
    echo "--- $title"
    set_monitors "$@"
    trap_at_start
    start_program
    phase monitors-trapped 2
    # shellcheck disable=SC2086
    pointer_by_xdotool $centres
    phase monitors-move other
    phase monitors-move gap
    phase monitors-move off
    phase monitors-prompt
    phase monitors-free-and-exit
    wait_program_end "$title: the program's process ended"
}

"$wine" reg delete "$settings_key" /f >/dev/null 2>&1
"$wine" reg add "$x11_key" /v UseXRandR /d N /f >/dev/null 2>&1

desk "side by side" "512,384 1536,384" "*A 1024x768+0+0" "B 1024x768+1024+0"
desk "primary on the right" "512,384 1536,384" "A 1024x768+0+0" "*B 1024x768+1024+0"
desk "different sizes with a gap" "512,384 1664,512" "A 1024x768+0+0" "*B 1280x1024+1024+0"

# The prefix is left as the other walks expect it: one monitor, Wine's XRandR on.
"$wine" reg delete "$x11_key" /v UseXRandR /f >/dev/null 2>&1
"$wine" reg delete "$settings_key" /f >/dev/null 2>&1
set_monitors

tally
