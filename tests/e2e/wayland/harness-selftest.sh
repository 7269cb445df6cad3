#!/usr/bin/env bash
# Shows that the Wayland walks' desktop (session.sh) does what it says, with
# no Kestrune about, so that "the window got nothing" means something there:
# sway starts as its own user; the virtual pointer's moves and clicks reach
# the window under it, and only that one; sway's own shortcut fires when
# nothing holds the keys back; wtype's keys reach the window with the focus;
# the focus moves between windows when sway is told to and when a new window
# maps; weston starts beside it, lacking what it lacks, and stops; and
# nothing the session started outlives it.
#
#   tests/e2e/wayland/harness-selftest.sh <kestrune_wlpointer>
#
# Needs sway, weston, wtype, wayland-info and jq. Prints a PASS or FAIL line
# per check and ends with "N passed, M failed".
set -uo pipefail

wlpointer_built=$(realpath "$1")

# shellcheck source=SCRIPTDIR/session.sh
. "$(dirname "$0")/session.sh"

trap wl_stop EXIT

left=kestrune-probe
right=kestrune-bystander
thief=kestrune-thief

echo "--- sway, as a user of its own"
if ! check_quietly "sway answers with its one headless output" wl_start; then
    tally
    exit 1
fi
check_quietly "sway runs as $wl_user, not as root" prints "$wl_user" ps -o user= -p "$wl_sway_pid"
check_quietly "the runtime folder is the user's alone (0700)" \
    prints "700 $wl_user" stat -c '%a %U' "$wl_dir/run"
check_quietly "the output is 1280x800" prints "HEADLESS-1 1280 800" wl_output
globals=$(wl_run wayland-info | sed -n "s/^interface: '\([a-z0-9_]*\)'.*/\1/p")
for global in zwp_pointer_constraints_v1 zwp_keyboard_shortcuts_inhibit_manager_v1 \
    zwlr_virtual_pointer_manager_v1 zwp_virtual_keyboard_manager_v1; do
    check_quietly "sway offers $global" grep -qx "$global" <<<"$globals"
done
wlpointer=$(wl_copy "$wlpointer_built")
check_quietly "the user can run the copied kestrune_wlpointer" \
    exits 2 wl_run "$wlpointer" no-such-mode

echo "--- sway's own shortcut, nothing holding the keys"
check_quietly "no mark before Super+Return" fails test -e "$wl_mark"
wl_keys -M logo -k Return -m logo
check_quietly "Super+Return with no window: sway's binding made the mark" \
    wait_until 30 test -e "$wl_mark"

echo "--- The pointer, in one window"
check_quietly "the virtual pointer exists" wl_pointer_start "$wlpointer"
check_quietly "a probe window maps" wl_probe_start "$wlpointer" "$left"
check_quietly "the probe was told the seat has a pointer and a keyboard" \
    grep -qx 'seat pointer keyboard' "$(wl_log "$left")"
check_quietly "alone, the probe fills the output" prints "0 0 1280 800" wl_window "$left"
check_quietly "the new window has the focus" prints "$left" wl_focused
check_quietly "the probe saw itself activated" grep -q 'activated$' "$(wl_log "$left")"
n=$(wl_probe_lines "$left")
check_quietly "abs 100 100" prints "at 100 100" wl_pointer abs 100 100
check_quietly "the probe saw the pointer come to 100,100" \
    wait_until 30 prints "100 100" wl_where "$left"
check_quietly "move 50 25" prints "moved 50 25" wl_pointer move 50 25
check_quietly "the probe saw it move to 150,125" wait_until 30 prints "150 125" wl_where "$left"
check_quietly "click" prints clicked wl_pointer click
check_quietly "the probe saw the left button pressed" \
    wait_until 30 wl_probe_saw "$left" "$n" '^button left pressed$'
check_quietly "and released" wait_until 30 wl_probe_saw "$left" "$n" '^button left released$'
check_quietly "a point off the output is refused" fails wl_pointer abs 1280 10
check_quietly "a word that is no command is refused" fails wl_pointer jump 1 1
check_quietly "the pointer still answers after those" prints "moved 0 0" wl_pointer move 0 0

echo "--- Two windows side by side"
check_quietly "a bystander window maps" wl_probe_start "$wlpointer" "$right"
check_quietly "the bystander did not take the focus" prints "$left" wl_focused
check_quietly "the probe now has the left half" prints "0 0 640 800" wl_window "$left"
check_quietly "the bystander the right half" prints "640 0 640 800" wl_window "$right"
wl_pointer abs 600 400 >/dev/null
wait_until 30 prints "600 400" wl_where "$left"
nl=$(wl_probe_lines "$left")
nr=$(wl_probe_lines "$right")
check_quietly "a move from 600,400 by 100,0" prints "moved 100 0" wl_pointer move 100 0
check_quietly "the bystander saw the pointer come in at 700,400" \
    wait_until 30 prints "700 400" wl_where "$right"
check_quietly "the probe saw it leave" wait_until 30 prints outside wl_where "$left"
wl_pointer click >/dev/null
check_quietly "the bystander got the click" \
    wait_until 30 wl_probe_saw "$right" "$nr" '^button left pressed$'
check_quietly "the probe got no button" fails wl_probe_saw "$left" "$nl" '^button'
check_quietly "the click gave the bystander the focus" wait_until 30 prints "$right" wl_focused
check_quietly "the bystander's keyboard came in" \
    wait_until 30 wl_probe_saw "$right" "$nr" '^focus-in$'
check_quietly "the probe's keyboard left" wait_until 30 wl_probe_saw "$left" "$nl" '^focus-out$'

echo "--- Keys, to the window with the focus"
# pressed <app_id> <since>: the keys that window saw pressed, in order.
pressed() { wl_probe_since "$1" "$2" | sed -n 's/^key \(.*\) pressed$/\1/p' | paste -sd' '; }
check_quietly "sway gives the probe the focus when told" wl_focus "$left"
check_quietly "the probe has the focus" prints "$left" wl_focused
nl=$(wl_probe_lines "$left")
nr=$(wl_probe_lines "$right")
wl_keys hello
check_quietly "the probe got h e l l o" wait_until 30 prints "h e l l o" pressed "$left" "$nl"
check_quietly "the bystander got no key" prints "" pressed "$right" "$nr"
wl_focus "$right"
check_quietly "the focus moved to the bystander" prints "$right" wl_focused
nl=$(wl_probe_lines "$left")
wl_keys ab
check_quietly "the bystander got a b" wait_until 30 prints "a b" pressed "$right" "$nr"
check_quietly "the probe got no key after losing the focus" prints "" pressed "$left" "$nl"
wl_focus "$left"
check_quietly "and the focus came back to the probe" prints "$left" wl_focused

echo "--- Sway's shortcut with a window focused, nothing holding the keys"
rm -f "$wl_mark"
nl=$(wl_probe_lines "$left")
wl_keys -M logo -k Return -m logo
check_quietly "Super+Return made the mark again" wait_until 30 test -e "$wl_mark"
# wtype sends Super as a modifier state, no key: the window sees nothing.
check_quietly "sway kept the chord from the window (no key reached it)" \
    prints "" pressed "$left" "$nl"

echo "--- A new window takes the focus"
nl=$(wl_probe_lines "$left")
check_quietly "a third window maps" wl_probe_start "$wlpointer" "$thief"
check_quietly "it has the focus" prints "$thief" wl_focused
check_quietly "it was told so" wait_until 30 grep -qx focus-in "$(wl_log "$thief")"
check_quietly "the probe lost the focus" wait_until 30 wl_probe_saw "$left" "$nl" '^focus-out$'
check_quietly "the probe was told it is no longer active" \
    wait_until 30 wl_probe_saw "$left" "$nl" 'inactive$'
check_quietly "the third window ends at SIGTERM" wl_end "$thief"
check_quietly "its window is gone" fails wl_window "$thief"

echo "--- A window that holds: what a hold looks like from here"
holder=kestrune-holder
wl_pointer abs 10 10 >/dev/null
check_quietly "a holding window maps" wl_probe_start "$wlpointer" "$holder" hold
read -r hx hy hw hh <<<"$(wl_window "$holder")"
wl_pointer abs $((hx + hw / 2)) $((hy + hh / 2)) >/dev/null
check_quietly "with the pointer in it, it is confined" \
    wait_until 30 grep -qx confined "$(wl_log "$holder")"
check_quietly "and sway's shortcuts are inhibited" \
    wait_until 30 grep -qx inhibited "$(wl_log "$holder")"
nl=$(wl_probe_lines "$left")
nr=$(wl_probe_lines "$right")
wl_pointer move -1000 0 >/dev/null
wl_pointer move 0 -1000 >/dev/null
wl_pointer click >/dev/null
check_quietly "pushed 1000 left and up, the pointer stays at the holder's corner" \
    prints "$hx $hy" wl_where "$holder"
check_quietly "the probe saw no pointer or button" \
    fails wl_probe_saw "$left" "$nl" '^(enter|motion|button)'
check_quietly "nor did the bystander" fails wl_probe_saw "$right" "$nr" '^(enter|motion|button)'
rm -f "$wl_mark"
wl_keys -M logo -k Return -m logo
check_quietly "held: Super+Return reached the holder" \
    wait_until 30 grep -qx "key Return pressed" "$(wl_log "$holder")"
check_quietly "held: sway's binding made no mark" fails test -e "$wl_mark"
nh=$(wl_probe_lines "$holder")
wl_focus "$left"
check_quietly "told to focus another window, sway does" prints "$left" wl_focused
check_quietly "and the holder's pointer is unconfined" \
    wait_until 30 wl_probe_saw "$holder" "$nh" '^unconfined$'
wl_keys -M logo -k Return -m logo
check_quietly "its shortcuts are sway's again: Super+Return made the mark" \
    wait_until 30 test -e "$wl_mark"
nh=$(wl_probe_lines "$holder")
wl_focus "$holder"
check_quietly "with the focus back, the persistent confinement holds again" \
    wait_until 30 wl_probe_saw "$holder" "$nh" '^confined$'
wl_end "$holder"

echo "--- weston beside it"
if check_quietly "weston starts headless as $wl_user" wl_weston_start; then
    check_quietly "weston runs as $wl_user" prints "$wl_user" ps -o user= -p "${wl_pids[weston]}"
    globals=$(wl_weston_info | sed -n "s/^interface: '\([a-z0-9_]*\)'.*/\1/p")
    check_quietly "weston offers wl_compositor" grep -qx wl_compositor <<<"$globals"
    check_quietly "weston offers zwp_pointer_constraints_v1" \
        grep -qx zwp_pointer_constraints_v1 <<<"$globals"
    check_quietly "weston lacks zwp_keyboard_shortcuts_inhibit_manager_v1" \
        fails grep -qx zwp_keyboard_shortcuts_inhibit_manager_v1 <<<"$globals"
    check_quietly "weston lacks a virtual pointer" \
        fails grep -qx zwlr_virtual_pointer_manager_v1 <<<"$globals"
    check_quietly "weston ends at SIGTERM" wl_weston_stop
fi

echo "--- Everything ends"
started=("${wl_pids[@]}")
run_dir=$wl_dir/run
wl_stop
gone() {
    local pid
    for pid in "$@"; do
        kill -0 "$pid" 2>/dev/null && { echo "pid $pid still runs: $(ps -o args= -p "$pid")"; return 1; }
    done
    return 0
}
check_quietly "every program the session started has ended (${#started[@]})" gone "${started[@]}"
check_quietly "the session's folder is gone" fails test -e "$run_dir"
tally
