#!/usr/bin/env bash
# Walks the real program under Wine as its owner would, looking from outside
# between the driver's phases (xdotool moves the X pointer itself).
# Run inside scripts/wine-session.sh, which provides the display and the prefix.
#
#   tests/e2e/walk.sh <kestrune.exe> <kestrune-driver.exe> [screenshot-dir]
#
# Prints a PASS or FAIL line per check and ends with "N passed, M failed".
set -uo pipefail

program_exe=$(realpath "$1")
driver_exe=$(realpath "$2")
shots=${3:-}
[ -n "$shots" ] && mkdir -p "$shots"

# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"

shot() {
    [ -n "$shots" ] || return 0
    sleep 0.5
    import -window root "$shots/$1.png" 2>/dev/null || echo "(screenshot $1 failed)" >&2
}

pointer_by_xdotool() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    shift 2
    phase pointer-at "$@"
}

# A first run: nothing stored yet.
"$wine" reg delete 'HKCU\Software\Olvenmark' /f >/dev/null 2>&1
"$wine" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Kestrune /f >/dev/null 2>&1

start_program
phase first-run
shot main-window
phase open-change
shot change-password-dialog
phase close-change
phase trap
pointer_by_xdotool 0 0
phase foreground-steal
phase calm-trap
pointer_by_xdotool 0 0
phase escape-attempts
phase show-prompt
shot password-prompt
phase free
pointer_by_xdotool 0 0 0 0
# The keys while trapped, watched by a keyboard hook of the driver's own; one wait after a wrong password.
phase keyboard-guard
phase hide-and-tray
phase options-and-exit
wait_program_end

start_program
phase restart-trapped
wait_program_end

start_program
phase restart-hidden
wait_program_end

# Killed while trapped, it comes back trapped at once; the password frees
# the copy brought back, and a copy killed while free stays ended.
start_program
phase crash-killed-while-trapped
wait_program_end "the killed copy's process ended"

# Trapping without the mouse, started hidden as the last run left it: the
# hotkey, the Options dialog from the tray, then a minute without input.
start_program
phase quick-hotkey
phase quick-open-options
shot options-dialog
phase quick-set-idle
phase quick-idle
wait_program_end
"$wine" reg delete "$settings_key" /v TrapAfterIdle /f >/dev/null 2>&1

# The intruder at a trapped program, with real input; then at 144 DPI, which
# Wine reads from LogPixels when its server starts.
set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    restart_wineserver
}
trap_at_start
start_program
phase intruder-trapped-at-start
phase intruder-slide-clicks
phase intruder-tray
phase intruder-take-window
# Another program behind: clicks on the frames and a foreground taken by
# itself reach it not; held keys leave nothing down, also across the way out.
click_frame() {
    local clicked
    clicked=$(phase bystander-frame-spots "$1" | sed -n 's/^SPOT //p' | while read -r x y; do
        xdotool mousemove "$x" "$y" click 1
        sleep 0.2
        echo clicked
    done | wc -l)
    if [ "$clicked" -gt 0 ]; then pass "xdotool clicked $clicked spots on the frame of the $1"
    else fail "xdotool clicked spots on the frame of the $1: none were given"; fi
    phase bystander-got-nothing "$1"
}
"$wine" "$(dirname "$driver_exe")/kestrune-bystander.exe" </dev/null >/dev/null 2>&1 &
bystander_pid=$!
sleep 2
phase bystander-takes-foreground
click_frame main
click_frame prompt
click_frame dialog
# Another program posts to each of Kestrune's threads, then takes the
# foreground every 20 ms while the person types.
phase bystander-posts-to-threads
# Another program's messages to every window of Kestrune, then a foreground
# thief every 20 and 5 ms while the pointer is pushed out and clicked.
phase attacker-messages
phase attacker-pointer
# Twenty installers ask the trapped copy to end at once: each is told within
# 10 s that it refused (exit 1), and the trap holds.
close_pids=()
asked_at=$SECONDS
for asker in $(seq 20); do
    "$wine" "$program_exe" /close /quiet </dev/null >/dev/null 2>&1 &
    close_pids+=($!)
done
told_refused=0
for pid in "${close_pids[@]}"; do
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 1 ] && told_refused=$((told_refused + 1))
done
answered_in=$((SECONDS - asked_at))
if [ "$told_refused" -eq 20 ] && [ "$answered_in" -le 10 ]; then
    pass "20 askers at once are all told within 10 s that the trapped copy refused ($answered_in s)"
else
    fail "20 askers at once are all told within 10 s that the trapped copy refused: $told_refused of 20 in $answered_in s"
fi
phase still-trapped
phase held-keys
phase intruder-free-and-exit
wait_program_end
# The same thief at a program that clips the pointer once frees it.
phase attacker-naive-control
phase held-keys-after
wait "$bystander_pid" 2>/dev/null
set_dpi 144
trap_at_start
start_program
phase intruder-high-dpi
phase intruder-free-and-exit
wait_program_end
set_dpi 96
# At the edges: bad stored settings are kept, a second copy hands over and
# ends, text put in from outside counts, a cancelled session end changes nothing.
second_copy_ends() { timeout 30 "$wine" "$program_exe" </dev/null >/dev/null 2>&1; }
second_copy() { check "a second copy ends at once" second_copy_ends; }
"$wine" reg delete "$settings_key" /f >/dev/null 2>&1
"$wine" reg add "$settings_key" /v Password /t REG_DWORD /d 7 /f >/dev/null 2>&1
"$wine" reg add "$settings_key" /v TrapOnStart /t REG_SZ /d "True " /f >/dev/null 2>&1
"$wine" reg add "$settings_key" /v HideOnStart /t REG_SZ /d x /f >/dev/null 2>&1
"$wine" reg add "$settings_key" /v LoadWithWin /t REG_SZ /d 1e9 /f >/dev/null 2>&1
start_program
phase edges-bad-start
phase edges-hide
second_copy
phase edges-second-copy-free
phase edges-exit
wait_program_end
phase edges-read-back

start_program
phase edges-change-outside
second_copy
phase edges-second-copy-trapped
phase edges-prompt-outside
phase edges-session-cancel
phase edges-session-end
wait_program_end

start_program
phase edges-quit
wait_program_end

phase edges-unwritable
start_program
phase edges-exit-unwritable
wait_program_end

# Twenty installers ask a free copy to end at once: it ends, and every one
# of them is told so (exit 0), so none stops for nothing.
"$wine" reg delete "$settings_key" /f >/dev/null 2>&1
start_program
phase edges-free-copy-up
close_pids=()
for asker in $(seq 20); do
    "$wine" "$program_exe" /close /quiet </dev/null >/dev/null 2>&1 &
    close_pids+=($!)
done
told_ended=0
for pid in "${close_pids[@]}"; do wait "$pid" && told_ended=$((told_ended + 1)); done
if [ "$told_ended" -eq 20 ]; then pass "20 askers at once are all told the free copy ended"
else fail "20 askers at once are all told the free copy ended: $told_ended of 20"; fi
wait_program_end

tally
