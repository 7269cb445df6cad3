#!/usr/bin/env bash
# Walks the Linux program as its owner and an intruder would, with real
# input (xdotool) in a private X display, and looks from outside with
# kestrune_xprobe: whether another client can grab the pointer and the
# keyboard, where the pointer is, which window has the focus.
#
#   tests/e2e/x11/walk.sh <kestrune> <kestrune_xprobe> [window manager command]
#
# Run once with no window manager and once under one (openbox), whose
# Alt+Tab must do nothing while the pointer is trapped. Prints a PASS or
# FAIL line per check and ends with "N passed, M failed".
set -uo pipefail

kestrune=$(realpath "$1")
xprobe=$(realpath "$2")
# Built beside the observer: logind's stand-in on a private system bus.
fake_logind="$(dirname "$xprobe")/kestrune_fake_logind"
window_manager=${3:-}
password=Kestrel9

# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "$0")/lib.sh"

home=$(mktemp -d)
runtime="$home/runtime"
mkdir -m 0700 "$runtime"
conf="$home/.config/kestrune/kestrune.conf"
program_pid=""
wm_pid=""
tray_pid=""

# A private system bus: the config lets any client hold any name, so the
# stand-in for logind can take logind's.
bus_pid=""
start_system_bus() {
    cat >"$home/system-bus.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$home/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="signal"/>
    <allow send_type="method_call"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
    bus_pid=$(dbus-daemon --config-file="$home/system-bus.conf" --fork --print-pid) || return 1
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$home/system-bus"
}
stop_system_bus() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    bus_pid=""
    unset DBUS_SYSTEM_BUS_ADDRESS
}

cleanup() {
    stop_system_bus
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null
    stop_xvfb
    rm -rf "$home"
}
trap cleanup EXIT

# The program runs as the owner's session would run it: its own home,
# config and runtime folders. env execs it, so $! is the program itself.
as_owner=(env -u XDG_CONFIG_HOME -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$runtime"
    XDG_SESSION_TYPE=x11)

start_program() {
    "${as_owner[@]}" "$kestrune" >>"$home/program.log" 2>&1 &
    program_pid=$!
}

# The program's window with that role (its form) is shown.
shown() { "$xprobe" window "$1" >/dev/null 2>&1; }
gone() { ! shown "$1"; }
ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Both grabs are the program's: another client's attempts fail.
trapped() {
    [ "$("$xprobe" grab-pointer)" = held ] && [ "$("$xprobe" grab-keyboard)" = held ]
}
free() {
    [ "$("$xprobe" grab-pointer)" = free ] && [ "$("$xprobe" grab-keyboard)" = free ]
}

# The pointer is within the window with that role.
pointer_in() {
    local at
    at=$("$xprobe" window "$1") || { echo "no window $1"; return 1; }
    # shellcheck disable=SC2086 # four numbers
    pointer_inside $at
}

# The X window of the form with that role, as another program finds it.
window_id() {
    local id
    for id in $(xdotool search --name '^Kestrune$' 2>/dev/null); do
        if [ "$(xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | cut -d'"' -f2)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The window with that role lies wholly on the 1280x1024 screen.
on_screen() {
    local x y w h
    read -r x y w h <<<"$("$xprobe" window "$1")" || return 1
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) && return 0
    echo "the window is at $x,$y, ${w}x$h"
    return 1
}

# The pointer is pushed at every corner and edge of the screen, and clicked
# there; it must stay in the window.
push_everywhere() {
    local spot
    for spot in "0 0" "1279 0" "0 1023" "1279 1023" "640 0" "0 512" "1279 512" "640 1023"; do
        # shellcheck disable=SC2086
        xdotool mousemove $spot click 1 || return 1
        sleep 0.1
        pointer_in frmTrap || return 1
    done
}

type_into_prompt() {
    wait_until 50 shown frmPass || { echo "no prompt"; return 1; }
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key Return
}

start_xvfb 1280x1024x24 || exit 1
if [ -n "$window_manager" ]; then
    # shellcheck disable=SC2086 # the command and its arguments
    $window_manager >"$home/wm.log" 2>&1 &
    wm_pid=$!
    sleep 1
fi
label=${window_manager:+ under ${window_manager%% *}}
# A notification area for the icon: trayer, an XEmbed host, as a panel at
# the top left, where the first icon sits at (1,1), 22 pixels square.
trayer --edge top --align left --widthtype pixel --width 120 --height 24 >"$home/trayer.log" 2>&1 &
tray_pid=$!
sleep 0.5
tray_menu() {
    xdotool mousemove 12 12 click 3
    sleep 0.5
}
# The main window's rectangle, for a click on one of its controls.
main_at() { "$xprobe" window frmTrap; }

echo "== The owner sets a password and traps the pointer$label"
start_program
check "the main window shows" wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+p
check "Change Password opens" wait_until 50 shown frmChangePass
xdotool type "$password"
xdotool key Tab
xdotool type "$password"
xdotool key Return
check "the dialog closes once the password is set" wait_until 50 gone frmChangePass
check "the password is stored enciphered, in a file only its owner reads" \
    bash -c "grep -q '^Password=' '$conf' && ! grep -q '$password' '$conf' &&
             [ \"\$(stat -c %a '$conf')\" = 600 ]"
check "while free, other programs can grab the pointer and keyboard" free
if [ -n "$window_manager" ]; then
    "$xprobe" thief 60000 2 >/dev/null &
    thief=$!
    sleep 0.5
    xdotool key alt+Tab
    sleep 0.3
    check_quietly "while free, the window manager's Alt+Tab switches windows" \
        fails probe_prints kestrune-thief focus
    wait "$thief"
fi

"${as_owner[@]}" "$kestrune" >/dev/null 2>&1 &
second=$!
check "a second copy ends at once" wait_until 50 bash -c "! kill -0 $second 2>/dev/null"
check "and the first copy runs on" kill -0 "$program_pid"

if [ -z "$window_manager" ]; then
    echo "== Options and one idle minute"
    tray_menu
    xdotool key o
    check "Options... in the tray icon's menu opens Options" wait_until 50 shown frmOptions
    xdotool key alt+a ctrl+a
    xdotool type 1
    xdotool key Return
    check "Okay closes it" wait_until 50 gone frmOptions
    check "and stores the idle minutes" grep -qx 'TrapAfterIdle=1' "$conf"
    check "one minute without input traps the pointer" wait_until 750 trapped
    xdotool key alt+f
    type_into_prompt "$password"
    check "the password frees it" wait_until 50 free
    tray_menu
    xdotool key o
    wait_until 50 shown frmOptions
    xdotool key alt+a ctrl+a
    xdotool type 0
    xdotool key Return
    check "the idle trap is off again" wait_until 50 grep -qx 'TrapAfterIdle=0' "$conf"
fi

tray_menu
xdotool key t
check "Trap Mouse in the tray icon's menu takes the pointer and the keyboard" wait_until 50 trapped
check_quietly "clicks at every edge and corner leave the pointer in the window" push_everywhere

echo "== An intruder tries$label"
"$xprobe" unconfine 5 50 >/dev/null
move_pointer 0 0
check_quietly "another client's grab unconfines it, and it is back at the next motion" \
    pointer_in frmTrap
"$xprobe" thief 20 3 >"$home/thief.txt" &
thief=$!
sleep 0.5
xdotool type --delay 40 taskkill
xdotool key alt+Tab super ctrl+alt+Delete
wait "$thief"
check_quietly "a program that takes the focus every 20 ms gets none of the keys" \
    prints "keys 0" cat "$home/thief.txt"
check_quietly "no key is left down" probe_prints none keys-down
main_id=$(window_id frmTrap)
xdotool windowmove "$main_id" 1100 950
sleep 0.5
check_quietly "moved off the screen by another program, the window is back on it" on_screen frmTrap
move_pointer 0 0
check_quietly "and holds the pointer there" pointer_in frmTrap
xdotool windowunmap "$main_id"
sleep 0.5
check "hidden by another program, the window is shown again at once" shown frmTrap
check "the pointer and the keyboard are still held" trapped
if [ -n "$window_manager" ]; then
    # Another program's window to switch to: it takes the focus once, at
    # its start, and Kestrune takes it back.
    "$xprobe" thief 60000 3 >"$home/thief.txt" &
    thief=$!
    sleep 0.5
    xdotool key alt+Tab
    sleep 0.3
    check_quietly "the window manager's Alt+Tab does nothing" probe_prints Kestrune focus
    wait "$thief"
fi

echo "== The owner comes back$label"
xdotool key alt+f
type_into_prompt wrong
sleep 0.3
check "a wrong password keeps the pointer trapped" trapped
type_into_prompt "$password"
sleep 0.3
check "the right one at once, during the guessing delay, is not taken" trapped
sleep 3
type_into_prompt "$password"
check "after the delay the right password frees the pointer" wait_until 50 free
move_pointer 5 5
check_quietly "and the pointer goes anywhere" pointer_inside 0 0 20 20

echo "== The hotkey, Exit while trapped, the end of the session$label"
xdotool key ctrl+alt+shift+F12
check "Ctrl+Alt+Shift+F12 traps the pointer" wait_until 50 trapped
xdotool key alt+x
type_into_prompt "$password"
check "Exit while trapped asks for the password, then ends the program" wait_until 50 ended
check "and gives the pointer and the keyboard back" free

start_program
check "started again, it shows its window" wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
check "trapped again" wait_until 50 trapped
kill -TERM "$program_pid"
check "SIGTERM (the session ending) ends it" wait_until 50 ended
check "and gives everything back" free

# The machine shutting down, as logind announces it on the system bus; a
# private bus stands in for the system's. Only logind's name is heeded.
start_system_bus
start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
check "trapped, with a system bus" wait_until 50 trapped
dbus-send --system --type=signal /org/freedesktop/login1 \
    org.freedesktop.login1.Manager.PrepareForShutdown boolean:true
sleep 1
check "another program's PrepareForShutdown changes nothing" trapped
check "logind's own announces the shutdown" "$fake_logind"
check "and that ends it" wait_until 50 ended
check "and gives everything back" free
stop_system_bus

start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
kill -9 "$program_pid"
check "killed with -9 while trapped, nothing is left held" wait_until 50 free
program_pid=""

echo "== Start options, start with the session, bad settings$label"
set_option() { sed -i "/^$1=/d" "$conf" && echo "$1=$2" >>"$conf"; }
hidden_but_running() { kill -0 "$program_pid" && ! "$xprobe" window frmTrap >/dev/null; }
set_option HideOnStart True
set_option TrapOnStart False
start_program
sleep 3
check "Hide on startup: it runs with no window shown" hidden_but_running
xdotool mousemove 12 12 click --repeat 2 --delay 80 1
check "a double-click on its tray icon shows the window" wait_until 50 shown frmTrap
sleep 0.3
xdotool key alt+x
check "Exit while free ends it" wait_until 100 ended

set_option HideOnStart False
set_option TrapOnStart True
start_program
check "Trap Mouse on startup: trapped as it starts" wait_until 100 trapped
check_quietly "the pointer is in its window" pointer_in frmTrap
xdotool key alt+f
type_into_prompt "$password"
check "and the password frees it" wait_until 50 free
# Start with the session: the check box under the buttons.
read -r wx wy _ _ <<<"$(main_at)"
xdotool mousemove $((wx + 20)) $((wy + 53)) click 1
sleep 0.3
xdotool key alt+x
wait_until 100 ended
autostart="$home/.config/autostart/kestrune.desktop"
check_quietly "Start when I log in writes the session's autostart entry" \
    grep -xF "Exec=\"$kestrune\"" "$autostart"

set_option TrapOnStart False
bad_lines=('a line with no name' 'TrapHotkey=\q' '# a comment' 'Unknown=1')
printf '%s\n' "${bad_lines[@]}" >>"$conf"
start_program
check "bad settings lines: it starts all the same" wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+x
wait_until 100 ended
kept() {
    local line
    for line in "${bad_lines[@]}"; do
        grep -qxF -- "$line" "$conf" || { echo "lost: $line"; return 1; }
    done
}
check_quietly "and every line it could not read is still there, as it was" kept
program_pid=""

echo "== No notification area, as on stock GNOME$label"
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null
tray_pid=""
sleep 0.5
# The window as the window manager keeps it: minimized (Iconic) to its
# taskbar, else, with no window manager to minimize it, still on the screen.
wm_state() { xprop -id "$(window_id frmTrap)" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
in_the_taskbar() {
    if [ -n "$window_manager" ]; then [ "$(wm_state)" = Iconic ]; else shown frmTrap; fi
}
notices() { xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null | while read -r id; do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"notice"' && echo "$id"; done | wc -l; }
set_option HideOnStart True
start_program
check "Hide on startup: the window stays in the taskbar, not out of reach" \
    wait_until 100 in_the_taskbar
check "the owner is told why, in a notice" wait_until 50 shown notice
"${as_owner[@]}" "$kestrune" >/dev/null 2>&1
check "started again, it shows the running copy's window" wait_until 50 shown frmTrap
set_option HideOnStart False
sleep 0.5
read -r wx wy _ _ <<<"$(main_at)"
xdotool mousemove $((wx + 378)) $((wy + 69)) click 1
check "Hide keeps it in the taskbar too" wait_until 50 in_the_taskbar
sleep 0.5
check "and the owner is told only once" test "$(notices)" -eq 1
"${as_owner[@]}" "$kestrune" >/dev/null 2>&1
check "started again, it shows its window again" wait_until 50 shown frmTrap
xdotool key alt+t
check "and traps from there" wait_until 50 trapped
xdotool key alt+x
type_into_prompt "$password"
wait_until 100 ended
program_pid=""

tally
