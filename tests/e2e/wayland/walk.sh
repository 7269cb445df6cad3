#!/usr/bin/env bash
# Walks Kestrune on a Wayland desktop, headless, as a person and other
# programs would: on sway 1.7, which confines the pointer and inhibits its
# own shortcuts for the focused window, the trap holds the pointer in the
# window and sway's keys (Super+Return, Alt+Tab) do nothing; another program
# that takes the focus ends the hold, which Kestrune says, and the password
# is still what frees it; the focus back, it holds again. On weston 10,
# which confines but keeps its keys, Kestrune says so and does not crash.
# With a desktop portal that has global shortcuts on the session bus (a
# stand-in, as KDE's), the portal's activation of the trap hotkey traps;
# where the person refused it, or the portal has none (as GNOME 43's and
# sway's), it does not.
#
#   tests/e2e/wayland/walk.sh <kestrune> <kestrune_wlpointer>
#
# What Kestrune says of the hold is read where the session's journal would
# read it, its standard error; what the pointer and the keys do, from probe
# windows of another program (session.sh). Prints a PASS or FAIL line per
# check and ends with "N passed, M failed".
set -uo pipefail

kestrune_built=$(realpath "$1")
wlpointer_built=$(realpath "$2")

# shellcheck source=SCRIPTDIR/session.sh
. "$(dirname "$0")/session.sh"

# What Kestrune said, shown when a check failed; then the desk goes.
finish() {
    if grep -q '^FAIL' "$log" 2>/dev/null; then
        echo "--- Kestrune's standard error:"
        sed 's/^/  /' "$wl_dir/logs/kestrune.log" 2>/dev/null | tail -n 30
    fi
    wl_stop
}
trap finish EXIT

password=Kestrel9
bystander="kestrune-bystander"
thief="kestrune-thief"

if ! check "sway runs headless, as a user of its own" wl_start; then
    tally
    exit 1
fi
wlpointer=$(wl_copy "$wlpointer_built")
kestrune=$(wl_copy "$kestrune_built")
fake_portal=$(wl_copy "$(dirname "$wlpointer_built")/kestrune_fake_portal")
conf=$wl_dir/home/.config/kestrune/kestrune.conf
said() { wl_log kestrune; }

# How many of Kestrune's windows sway has mapped.
windows() { wl_run swaymsg -r -t get_tree | jq '[.. | objects | select(.app_id? == "kestrune")] | length'; }
focused_is() { [ "$(wl_focused)" = "$1" ]; }
# The main window and one dialog or prompt.
two_windows() { [ "$(windows)" = 2 ]; }
alt_tab_moves_focus() {
    wl_keys -M alt -k Tab -m alt
    wait_until 10 eval '! focused_is kestrune'
}
# The hold line Kestrune said last (standard error), from line n on.
said_since() { tail -n +"$(($1 + 1))" "$(said)" | grep -q "^kestrune: $2"; }
lines_said() { wc -l <"$(said)"; }
# The pointer pushed far in every direction, and clicked after each push:
# none of it reaches the window beneath Kestrune's.
push_everywhere() {
    local n
    n=$(wl_probe_lines "$bystander")
    for step in "-3000 0" "3000 0" "0 -3000" "0 3000" "-2000 -2000" "2000 2000" "2000 -2000" \
        "-2000 2000"; do
        read -r dx dy <<<"$step"
        wl_pointer move "$dx" "$dy" >/dev/null || return 1
        wl_pointer click >/dev/null || return 1
    done
    ! wl_probe_saw "$bystander" "$n" '^(enter|motion|button)'
}
# The pointer over the window beneath, and seen there: it is free.
reaches_bystander() {
    local n
    n=$(wl_probe_lines "$bystander")
    wl_pointer abs 40 40 >/dev/null && wl_pointer move 5 5 >/dev/null &&
        wait_until 20 wl_probe_saw "$bystander" "$n" '^(enter|motion)'
}

echo "== Kestrune on sway"
check_quietly "the virtual pointer and keyboard exist" wl_pointer_start "$wlpointer"
check_quietly "another program's window fills the desk beneath" \
    wl_probe_start "$wlpointer" "$bystander"
wl_run_bg kestrune "$kestrune"
check "Kestrune's main window maps, on Wayland itself, with the focus" \
    wait_until 100 focused_is kestrune
check_quietly "control: Alt+Tab moves the focus while free" alt_tab_moves_focus
wl_focus kestrune
check_quietly "and the focus is Kestrune's again" wait_until 30 focused_is kestrune

wl_keys -M alt -k p -m alt
check "Change Password opens" wait_until 50 two_windows
wl_keys "$password"
wl_keys -k Tab
wl_keys "$password"
wl_keys -k Return
check "the password is set, and stored enciphered" \
    wait_until 50 bash -c "grep -q '^Password=.' '$conf' && ! grep -q '$password' '$conf'"
check "while free, the pointer reaches other programs" reaches_bystander

echo "== The trap holds what sway grants"
rm -f "$wl_mark"
n=$(lines_said)
wl_keys -M alt -k t -m alt
check "Trap Mouse: Kestrune says the hold is in place" wait_until 50 said_since "$n" "Held: "
check "the pointer pushed far in every direction and clicked stays in the window" push_everywhere
wl_keys -M logo -k Return -m logo
sleep 0.5
check "Super+Return (bound in sway) does not fire" fails test -e "$wl_mark"
wl_keys -M alt -k Tab -m alt
sleep 0.3
check "Alt+Tab does not move the focus" focused_is kestrune
n_by=$(wl_probe_lines "$bystander")
wl_keys hello
check "typed keys reach no other program" fails wl_probe_saw "$bystander" "$n_by" '^key'

echo "== Another program takes the focus"
n=$(lines_said)
check_quietly "another program maps a window, which takes the focus" \
    wl_probe_start "$wlpointer" "$thief"
check "Kestrune says the desktop ended the hold" wait_until 50 said_since "$n" "Ended by the desktop: "
check "and never that it holds, while the other window has the focus" \
    fails said_since "$n" "Held: "
n=$(lines_said)
wl_focus kestrune
check "the focus back: held again, no password asked" wait_until 50 said_since "$n" "Held: "
check "and the pointer stays in the window again" push_everywhere
wl_end "$thief"

echo "== Killed while trapped, it comes back trapped"
n=$(lines_said)
kill -KILL "${wl_pids[kestrune]}"
check "a copy comes back and says the hold is in place" wait_until 100 said_since "$n" "Held: "
check "the pointer stays in the window" push_everywhere

echo "== Only the password frees it"
wl_keys -M alt -k f -m alt
check "Free Mouse asks for the password" wait_until 50 two_windows
wl_keys wrong
wl_keys -k Return
sleep 0.5
check "a wrong password keeps the pointer held" push_everywhere
sleep 2.5
wl_keys -M ctrl -k a -m ctrl
wl_keys "$password"
wl_keys -k Return
check "the right password frees the pointer" wait_until 50 reaches_bystander
wl_keys -M alt -k x -m alt
# No Kestrune of the desk's user runs, a copy brought back and its
# guardian included.
ended() { ! pgrep -u "$wl_user" -x kestrune >/dev/null; }
# Free Mouse, the password typed into the prompt: the pointer reaches other
# programs again.
free_with_password() {
    wl_keys -M alt -k f -m alt
    wait_until 50 two_windows || return 1
    wl_keys "$password"
    wl_keys -k Return
    wait_until 50 reaches_bystander
}
check "Exit while free ends Kestrune" wait_until 50 ended

echo "== The idle trap, from the compositor's idle time"
sed -i '/^TrapAfterIdle=/d' "$conf" && echo "TrapAfterIdle=1" >>"$conf"
wl_run_bg kestrune "$kestrune"
check_quietly "Kestrune starts again" wait_until 100 focused_is kestrune
sleep 1
check "no word of a hotkey, which this desktop never offers" prints 1 windows
check "left alone a minute, it traps by itself" wait_until 900 said_since 0 "Held: "
check "and the pointer stays in the window" push_everywhere
check "the password frees it" free_with_password
wl_keys -M alt -k x -m alt
check_quietly "and Exit ends it" wait_until 50 ended

echo "== The trap hotkey through the desktop portal"
sed -i '/^TrapAfterIdle=/d' "$conf"
portal_said() { grep -q "$1" "$(wl_log portal)"; }
trap_said() { grep -c "no trap hotkey from this desktop: $1" "$(said)"; }
# portal_start [--refuse | --without-shortcuts]: a session bus of its own
# with the stand-in portal on it, then Kestrune on that bus, with the focus.
portal_start() {
    wl_bus_start bus || return 1
    wl_extra_env=("DBUS_SESSION_BUS_ADDRESS=$wl_bus_address")
    : >"$(wl_log portal)"
    rm -f "$wl_dir/portal.in"
    mkfifo "$wl_dir/portal.in" && exec {portal_to}<>"$wl_dir/portal.in" || return 1
    wl_spawn portal "$wl_dir/portal.in" "$(wl_log portal)" "$fake_portal" "$@" &&
        wait_until 50 portal_said '^ready$' || return 1
    wl_run_bg kestrune "$kestrune" && wait_until 100 focused_is kestrune
}
portal_stop() {
    wl_keys -M alt -k x -m alt
    wait_until 50 ended || wl_end kestrune
    exec {portal_to}>&-
    wl_end portal
    wl_end bus
    wl_extra_env=()
}
activate() { echo activate >&"$portal_to" && wait_until 20 portal_said '^activated trap in '; }
check_quietly "a portal with global shortcuts, as KDE's, and Kestrune on its bus" portal_start
check "Kestrune asks the portal for the trap hotkey, wishing Ctrl+Alt+Shift+F12" \
    wait_until 50 portal_said '^bind trap CTRL+ALT+SHIFT+F12 Trap Mouse$'
n=$(lines_said)
check_quietly "the portal says the hotkey was pressed" activate
check "the portal's word traps: Kestrune says the hold is in place" \
    wait_until 50 said_since "$n" "Held: "
check "and the pointer stays in the window" push_everywhere
check "the password frees it" free_with_password
portal_stop

check_quietly "a portal whose person refuses the hotkey, and Kestrune on its bus" \
    portal_start --refuse
check "Kestrune says once that the desktop refused the hotkey" \
    wait_until 50 prints 1 trap_said "the shortcut was refused"
n=$(lines_said)
check_quietly "the portal says the refused hotkey was pressed" activate
sleep 1
check "a refused hotkey does not trap" fails said_since "$n" "Held: "
portal_stop

check_quietly "control: a portal without global shortcuts, as sway's, and Kestrune on its bus" \
    portal_start --without-shortcuts
check "Kestrune asks that portal for no hotkey" fails portal_said '^bind'
n=$(lines_said)
check_quietly "a stray Activated from the portal's name" activate
sleep 1
check "the stray signal does not trap" fails said_since "$n" "Held: "
check "and nothing is said of a hotkey" prints 0 trap_said ""
portal_stop

echo "== weston: the pointer held, its keys not"
check_quietly "weston runs headless beside" wl_weston_start
sed -i '/^TrapOnStart=/d' "$conf" && echo "TrapOnStart=True" >>"$conf"
wl_display=$wl_weston_display wl_run_bg kestrune "$kestrune"
check "Kestrune says this desktop keeps its own keys" \
    wait_until 100 grep -q "^kestrune: On this desktop Kestrune can hold the pointer" "$(said)"
check "trapped at start, its line says the task-switching keys still work" \
    wait_until 100 grep -q "^kestrune: [A-Z][a-z ]*:.*task-switching keys still work" "$(said)"
sleep 1
check "and it runs on, not crashed" kill -0 "${wl_pids[kestrune]}"
wl_end kestrune
wl_weston_stop

grep -q '^FAIL' "$log" && finish
tally
