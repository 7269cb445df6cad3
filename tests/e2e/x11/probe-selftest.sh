#!/usr/bin/env bash
# Shows that kestrune_xprobe sees what it says it sees, with no Kestrune
# about: in a private Xvfb, with xdotool's real input, each of its answers
# both ways. A second xprobe (hold-grabs) holds the pointer and keyboard as a
# locked program would, so the grabs read free and then held, tries to
# unconfine the pointer go through and then are refused, and a window that
# takes the focus gets what is typed and then nothing.
#
#   tests/e2e/x11/probe-selftest.sh <kestrune_xprobe> [window-manager]
#
# With a window manager's command (openbox, say), a last round runs under
# it: the thief's window reparented into a frame and placed by the manager,
# the focus asked for with _NET_ACTIVE_WINDOW too. Needs Xvfb and xdotool,
# and xprop to see the manager start. Prints a PASS or FAIL line per check and ends with
# "N passed, M failed".
set -uo pipefail

xprobe=$(realpath "$1")
window_manager=${2:-}

# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
holder_pid=""
thief_pid=""
manager_pid=""

end_run() {
    local pid
    for pid in "$holder_pid" "$thief_pid" "$manager_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    stop_xvfb
    rm -rf "$work"
}
trap end_run EXIT

if ! start_xvfb 1280x1024x24; then
    fail "a private Xvfb started"
    tally
    exit 1
fi

# The thief runs for this long in the background while its window is looked
# for and keys are typed; it only has to outlast that.
thief_seconds=5

# thief_sits <geometry>: the thief's window is at "X Y W H"; only its
# "W H" is checked when two numbers are given (a window manager places it).
thief_sits() {
    local got
    got=$("$xprobe" window kestrune-thief) || return 1
    [ "$(wc -w <<<"$1")" -eq 2 ] && got=${got#* * }
    [ "$got" = "$1" ] && return 0
    echo "the thief's window: '$got', not '$1'"
    return 1
}

# thief_gets <clicks> <keys> <name> [geometry]: a thief window takes the
# focus every 50 ms while xdotool clicks in it once and types "hello";
# checks that it sat where it should (at 10,10, 160x60 unless told), had the
# focus and got <clicks> button presses and <keys> key presses.
thief_gets() {
    local clicks=$1 keys=$2 name=$3 geometry=${4:-10 10 160 60} tx ty
    "$xprobe" thief 50 "$thief_seconds" >"$work/thief" 2>&1 &
    thief_pid=$!
    check_quietly "$name: the thief's window is mapped" wait_window kestrune-thief
    check_quietly "$name: the thief's window is at $geometry" thief_sits "$geometry"
    check_quietly "$name: the thief has the focus" wait_until 50 probe_prints kestrune-thief focus
    read -r tx ty _ _ <<<"$("$xprobe" window kestrune-thief)"
    xdotool mousemove $((tx + 20)) $((ty + 20)) click 1
    xdotool type hello
    wait "$thief_pid"
    thief_pid=""
    check_quietly "$name: the thief got $clicks clicks and $keys key presses" \
        prints "clicks $clicks keys $keys" cat "$work/thief"
}

echo "--- Nothing holds the pointer or the keyboard"
check_quietly "the pointer is free" probe_prints free grab-pointer
check_quietly "the keyboard is free" probe_prints free grab-keyboard
check_quietly "no try to unconfine the pointer is refused" probe_prints "refused 0" unconfine 5 10
check_quietly "no window has the focus yet" probe_prints pointer-root focus
check_quietly "no window is named nothing-here" probe_prints none window nothing-here
check_quietly "a window not found exits 1" exits 1 "$xprobe" window nothing-here
check_quietly "a display that is not there exits 2" exits 2 env DISPLAY=:65000 "$xprobe" pointer
check_quietly "an unknown command exits 2" exits 2 "$xprobe" no-such-command

echo "--- The pointer where xdotool puts it"
for spot in "0 0" "100 200" "1279 1023"; do
    # shellcheck disable=SC2086
    move_pointer $spot
    check_quietly "the pointer is at $spot" probe_prints "$spot" pointer
done
move_pointer 300 400
# <in|out> <x> <y> <w> <h>: where 300,400 lies against the rectangle.
while read -r where x y w h; do
    name="pointer_inside: 300,400 lies $where ${w}x$h at $x,$y"
    if [ "$where" = in ]; then
        check_quietly "$name" pointer_inside "$x" "$y" "$w" "$h"
    else
        check_quietly "$name" fails pointer_inside "$x" "$y" "$w" "$h"
    fi
done <<'EOF'
in 300 400 1 1
in 0 0 301 401
in 250 350 100 100
outside 0 0 300 401
outside 0 0 301 400
outside 301 400 10 10
outside 300 401 10 10
EOF

echo "--- Keys down"
# <keys held with xdotool keydown> | <what keys-down says>, keys in keycode order.
while IFS='|' read -r keys expected; do
    # shellcheck disable=SC2086
    xdotool keydown $keys
    check_quietly "held down: $keys" probe_prints "$expected" keys-down
    # shellcheck disable=SC2086
    xdotool keyup $keys
    check_quietly "let go: $keys" probe_prints none keys-down
done <<'EOF'
a|a
Shift_L|Shift_L
Shift_L a|a Shift_L
EOF

echo "--- A window that takes the focus, nothing grabbed"
thief_gets 1 5 "free"
check_quietly "once the thief's window is gone the focus is back on the root" \
    probe_prints root focus
check_quietly "the thief's window is gone" probe_prints none window kestrune-thief

echo "--- Another client holds the pointer and the keyboard"
"$xprobe" hold-grabs 60 >"$work/holder" 2>&1 &
holder_pid=$!
check_quietly "the holder holds both grabs" wait_until 100 prints holding cat "$work/holder"
check_quietly "held: the pointer is held" probe_prints held grab-pointer
check_quietly "held: the keyboard is held" probe_prints held grab-keyboard
check_quietly "held: every try to unconfine the pointer is refused" \
    probe_prints "refused 5" unconfine 5 10
thief_gets 0 0 "held"
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null
holder_pid=""

echo "--- The holder gone"
check_quietly "let go: the pointer is free" probe_prints free grab-pointer
check_quietly "let go: the keyboard is free" probe_prints free grab-keyboard

manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if [ -n "$window_manager" ]; then
    echo "--- Under a window manager: $window_manager"
    $window_manager </dev/null >"$work/manager.log" 2>&1 &
    manager_pid=$!
    if check_quietly "the window manager runs" wait_until 100 manager_runs; then
        thief_gets 1 5 "managed" "160 60"
    else
        sed 's/^/  /' "$work/manager.log"
    fi
fi

tally
