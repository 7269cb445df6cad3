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

# This walk's copies of the program: the one it started, the guardian a
# trap starts, and a copy the guardian brought back. A guardian is found by
# its HOME; the program keeps its environment from other processes (it is
# not dumpable), so the copy that shows the main window is found by that.
own_pids() {
    local pid
    for pid in $(pgrep -x kestrune); do
        # Others' copies come and go meanwhile: a process gone is none of ours.
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "HOME=$home" && echo "$pid"
    done
    program_copy
}
# The copy that shows the main window, as the window says (_NET_WM_PID);
# the guardians are the walk's other processes. A guardian that brings the
# program back goes on as the program.
program_copy() { xprop -id "$(window_id frmTrap)" _NET_WM_PID 2>/dev/null | awk '{print $3}'; }
guardian_pids() {
    local copy
    copy=$(program_copy)
    own_pids | grep -vx "${copy:-none}"
}
guardians() { guardian_pids | wc -l; }

cleanup() {
    stop_system_bus
    # The guardian first, or it brings a killed copy back.
    for pid in $(guardian_pids) $(own_pids); do kill -9 "$pid" 2>/dev/null; done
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
# The message boxes shown.
boxes() { xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null | while read -r id; do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"message"' && echo "$id"; done | wc -l; }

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

# The owner frees a copy that came back with the password and exits it:
# it ends, and no copy comes back after a meant end.
free_exit_and_nothing_back() {
    xdotool key alt+f
    type_into_prompt "$password"
    check "and the password frees it" wait_until 50 free
    xdotool key alt+x
    check "Exit while free ends it" wait_until 50 ended
    sleep 1.5
    check "and nothing comes back" prints "" own_pids
}

# No display at all: one plain line and status 1, not a toolkit's abort.
one_line_and_status_1() {
    local out status=0
    out=$(env -u DISPLAY "${as_owner[@]}" "$kestrune" 2>&1) || status=$?
    [ "$status" -eq 1 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] && return 0
    echo "exit status $status: $out"
    return 1
}
check "with no display it says so in one line and ends with status 1" one_line_and_status_1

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
# The tray icon's own window (XEmbed, 22 pixels square, no role), for a
# synthetic click as another program can send one.
tray_icon_id() {
    local id
    for id in $(xdotool search --class kestrune 2>/dev/null); do
        xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q 'not found' || continue
        xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 22x22' || continue
        echo "$id"
        return 0
    done
    return 1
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
# Control runs: the intruder's attacks get past a naive lock, one-shot
# grabs of the core pointer and keyboard, so a 0 against Kestrune counts.
"$xprobe" hold-grabs 3 >/dev/null &
naive=$!
sleep 0.5
check_quietly "control: a second master device gets past one-shot grabs" \
    probe_prints "clicks 10 keys 10" second-master 10 50
wait "$naive"
for attack in "unmap:out 20 pinned 0" "destroy:out 20 pinned 0" "move:out 20 pinned 0" \
    "resize:out 0 pinned 10"; do
    "$xprobe" confine-once 2 >/dev/null &
    naive=$!
    sleep 0.3
    check_quietly "control: a one-shot confine loses to another client that can ${attack%%:*} its window" \
        probe_prints "${attack#*:}" clip-window "${attack%%:*}" 20
    wait "$naive"
done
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
# The same display, the same user, named otherwise: still one copy.
mkdir -m 0700 "$home/other-runtime"
"${as_owner[@]}" XDG_RUNTIME_DIR="$home/other-runtime" "$kestrune" >/dev/null 2>&1 &
second=$!
check "so does one started with another XDG_RUNTIME_DIR" \
    wait_until 50 bash -c "! kill -0 $second 2>/dev/null"
"${as_owner[@]}" DISPLAY=:999 "$kestrune" -display "$DISPLAY" >/dev/null 2>&1 &
second=$!
check "and one told its display with -display" wait_until 50 bash -c "! kill -0 $second 2>/dev/null"
kill -9 "$second" 2>/dev/null
check "and the first copy still runs on" kill -0 "$program_pid"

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
# Never outside; short of a corner at most once, while the change is answered.
held_through() {
    local out pinned
    read -r _ out _ pinned <<<"$("$xprobe" clip-window "$1" 20)" || return 1
    [ "$out" = 0 ] && [ "$pinned" -le 1 ] && return 0
    echo "clip-window $1: out $out pinned $pinned"
    return 1
}
for action in unmap destroy move resize raise; do
    check_quietly "another client can ${action} the confine window: the pointer stays held" \
        held_through "$action"
done
check "and both grabs are still held" trapped
read -r wx wy _ _ <<<"$(main_at)"
xdotool mousemove $((wx + 228)) $((wy + 25)) click 1
check "a click on Free Mouse reaches it, the confine window raised or not" \
    wait_until 30 shown frmPass
xdotool key Escape
wait_until 30 gone frmPass
xdotool click --window "$(tray_icon_id)" 3
sleep 0.5
"$xprobe" unconfine 1 0 >/dev/null
move_pointer 0 0
check_quietly "a synthetic right-click on the tray icon opens no menu that loosens the hold" \
    pointer_in frmTrap
xdotool key Escape
check_quietly "a second master device with the devices moved onto it: nothing reaches it" \
    probe_prints "clicks 0 keys 0" second-master 10 50
check "and both grabs are still held" trapped
move_pointer 0 0
check_quietly "with the pointer in the window" pointer_in frmTrap
"$xprobe" thief 20 3 >"$home/thief.txt" &
thief=$!
sleep 0.5
xdotool type --delay 40 taskkill
xdotool key alt+Tab super ctrl+alt+Delete
wait "$thief"
check_quietly "a program that takes the focus every 20 ms gets none of the keys" \
    prints "clicks 0 keys 0" cat "$home/thief.txt"
check_quietly "no key is left down" probe_prints none keys-down
main_id=$(window_id frmTrap)
read -r _ _ main_w main_h <<<"$(main_at)"
sized_as_designed() {
    local w h
    read -r _ _ w h <<<"$(main_at)" || return 1
    [ "$w" = "$main_w" ] && [ "$h" = "$main_h" ] && return 0
    echo "the window is ${w}x$h, not ${main_w}x$main_h"
    return 1
}
for size in "1 1" "1280 1024"; do
    # shellcheck disable=SC2086 # two numbers
    xdotool windowsize "$main_id" $size
    sleep 0.5
    check_quietly "resized to ${size/ /x} by another program, the window has its size back" \
        sized_as_designed
    check_quietly "and is on the screen" on_screen frmTrap
done
move_pointer 0 0
check_quietly "and holds the pointer in it" pointer_in frmTrap
workarea=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = //p' | tr -d ' ')
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 1270,1014,10,10
sleep 0.5
check_quietly "another program's work area of 10x10 in a corner leaves the window on the screen" \
    on_screen frmTrap
if [ -n "$workarea" ]; then
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$workarea"
else
    xprop -root -remove _NET_WORKAREA
fi
xdotool windowmove "$main_id" 1100 950
sleep 0.5
check_quietly "moved off the screen by another program, the window is back on it" on_screen frmTrap
move_pointer 0 0
check_quietly "and holds the pointer there" pointer_in frmTrap
xdotool windowunmap "$main_id"
sleep 0.5
check "hidden by another program, the window is shown again at once" shown frmTrap
check "the pointer and the keyboard are still held" trapped
"$xprobe" destroy "$main_id" >/dev/null
sleep 0.5
check "destroyed by another program, the window is made again at once" shown frmTrap
check_quietly "at its size" sized_as_designed
check_quietly "and on the screen" on_screen frmTrap
check "the pointer and the keyboard are still held" trapped
move_pointer 0 0
check_quietly "and the pointer is in the new window" pointer_in frmTrap
read -r wx wy _ _ <<<"$(main_at)"
xdotool mousemove $((wx + 228)) $((wy + 25)) click 1
check "a click on its Free Mouse opens the prompt" wait_until 30 shown frmPass
xdotool key Escape
wait_until 30 gone frmPass
main_id=$(window_id frmTrap)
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
    for state in BELOW FULLSCREEN; do
        "$xprobe" wm-state "$main_id" add "_NET_WM_STATE_$state" >/dev/null
        sleep 0.5
        check_quietly "_NET_WM_STATE_$state asked for by another program is undone" \
            fails bash -c "xprop -id $main_id _NET_WM_STATE | grep -q _NET_WM_STATE_$state"
        check_quietly "and the window keeps its size" sized_as_designed
        check_quietly "and its place on the screen" on_screen frmTrap
    done
    move_pointer 0 0
    check_quietly "and holds the pointer" pointer_in frmTrap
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
# Signals another program of the user may send, whose default would end
# it: each is ignored. A fault's signal counts only when its own fault raised it.
for signal in USR1 USR2 PIPE ALRM QUIT VTALRM PROF IO PWR XCPU XFSZ SEGV BUS ABRT RTMIN+3; do
    kill -s "$signal" "$program_pid" 2>/dev/null
done
sleep 0.5
check "stray signals (USR1, USR2, PIPE, ALRM, SEGV sent by kill...) leave it trapped" trapped
kill -TERM "$program_pid"
check "SIGTERM (the session ending) ends it" wait_until 50 ended
check "and gives everything back" free
sleep 1.5
check "and nothing brings it back" prints "" own_pids

# The machine shutting down, as logind announces it on the system bus; a
# private bus stands in for the system's. Only logind's name is heeded.
# The session's end waits on nobody: settings that cannot be written (the
# file swapped for a folder) are not asked about in a box that holds it.
start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
mv "$conf" "$conf.kept" && mkdir "$conf"
kill -TERM "$program_pid"
check "with its settings file unwritable, SIGTERM still ends it at once" wait_until 50 ended
check "and gives everything back" free
rmdir "$conf" && mv "$conf.kept" "$conf"
start_program
wait_until 100 shown frmTrap
check "the next start tells the owner what could not be saved" wait_until 50 prints 1 boxes
xdotool key Return
check "and Return closes it" wait_until 50 prints 0 boxes
sleep 0.5
tray_menu
kill -TERM "$program_pid"
check "SIGTERM with the tray icon's menu open ends it" wait_until 50 ended
wait "$program_pid"
status=$?
check "without a crash (exit status $status)" test "$status" -eq 0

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
rm -f "$conf"
check "logind's own announces the shutdown" "$fake_logind"
check "which saves the settings" wait_until 50 grep -q '^Password=' "$conf"
sleep 1
check "and leaves the trap held: the shutdown may still be called off" trapped
kill -INT "$program_pid"
check "SIGINT ends it" wait_until 50 ended
check "and gives everything back" free
stop_system_bus

start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
check "a trap starts one guardian" wait_until 20 prints 1 guardians
guardian=$(guardian_pids)
# Killed by a fault or another program while trapped, it comes back.
killed_at=$(date +%s%N)
kill -9 "$program_pid"
wait "$program_pid" 2>/dev/null
# The killed copy is gone (reaped): grabs held from now on are another copy's.
for ((try = 0; try < 250; try++)); do
    trapped && break
    sleep 0.02
done
back_ms=$((($(date +%s%N) - killed_at) / 1000000))
restarted=$(program_copy)
# The figure is for the report; the bound only tells a copy that came back
# from one that did not, on a loaded machine too.
check "killed with -9 while trapped, it is back trapped ($back_ms ms)" \
    bash -c "[ -n '$restarted' ] && [ '$restarted' != '$program_pid' ] && [ $back_ms -le 3000 ]"
program_pid=$restarted
check_quietly "clicks at every edge and corner leave the pointer in its window" push_everywhere
new_guardian() { [ "$(guardians)" = 1 ] && [ "$(guardian_pids)" != "$guardian" ]; }
check "the copy brought back has a guardian of its own" wait_until 20 new_guardian
# What happened is told in the held window: a box could open out of reach.
sleep 1
check "the copy brought back tells the owner in its window, in no box" prints 0 boxes
xdotool key alt+f
type_into_prompt "$password"
check "the password frees the copy brought back" wait_until 50 free
check "and its guardian ends" wait_until 20 prints 0 guardians
kill -9 "$program_pid"
sleep 1.5
check "killed with -9 while free, nothing comes back" prints "" own_pids

# xkill cuts a trapped copy's X connection, which ends it: it comes back too.
start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
cut_pid=$program_pid
xkill -id "$(window_id frmTrap)" >/dev/null 2>&1
back_again() {
    local copy
    copy=$(program_copy)
    [ -n "$copy" ] && [ "$copy" != "$cut_pid" ] && trapped
}
check "its X connection cut by xkill while trapped, it comes back trapped" wait_until 50 back_again
program_pid=$(program_copy)
check "and tells the owner in its window, in no box" prints 0 boxes
free_exit_and_nothing_back

echo "== Keys that break grabs$label"
# XKB's grab:break_actions, which any program can switch on: Ctrl+Alt+Keypad /
# ends every grab, Ctrl+Alt+Keypad * kills each client that holds one.
break_keys_on() { setxkbmap -option grab:break_actions; }
break_keys_off() { setxkbmap -option ""; }
# thief_after <chord>: a window of another program takes the focus every
# 20 ms while xdotool presses the chord and, at once, clicks in that window
# and types; prints what reached it ("clicks N keys M").
thief_after() {
    local tx ty
    "$xprobe" thief 20 2 >"$home/thief.txt" &
    thief=$!
    read -r tx ty _ _ <<<"$(wait_window kestrune-thief)"
    sleep 0.3
    xdotool key "$1" mousemove $((tx + 20)) $((ty + 20)) click 1 type abc
    wait "$thief"
    cat "$home/thief.txt"
}
break_keys_on
"$xprobe" hold-grabs 3 >/dev/null &
naive=$!
sleep 0.5
check_quietly "control: Ctrl+Alt+Keypad / ends one-shot grabs, and what comes next reaches another window" \
    fails prints "clicks 0 keys 0" thief_after ctrl+alt+KP_Divide
wait "$naive"
break_keys_off
start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
break_keys_on
xdotool key ctrl+alt+KP_Divide
check "grab:break_actions switched on during a trap: Ctrl+Alt+Keypad / and both grabs are held again" \
    wait_until 5 trapped
check_quietly "a click and keys sent at once after those keys reach no other window" \
    prints "clicks 0 keys 0" thief_after ctrl+alt+KP_Divide
check "and both grabs are still held" trapped
move_pointer 0 0
check_quietly "with the pointer in its window" pointer_in frmTrap
# What the owner is told goes into the held window, which no other program
# can read; tests/x11/x11_desktop_test.cpp reads it.
check "and no box opens over the trap" prints 0 boxes
cut_pid=$program_pid
killed_at=$(date +%s%N)
xdotool key ctrl+alt+KP_Multiply
wait_until 50 back_again
back_ms=$((($(date +%s%N) - killed_at) / 1000000))
# The figure is for the report, as for kill -9: a click sent before the copy
# is back reaches the window beneath (docs/security.md).
check "Ctrl+Alt+Keypad * kills the copy that holds the grabs: it is back trapped ($back_ms ms)" \
    back_again
program_pid=$(program_copy)
check_quietly "and holds the pointer in its window" push_everywhere
check "and no box opens over the trap" prints 0 boxes
break_keys_off
free_exit_and_nothing_back

# The known limit: a program of the owner's that kills the guardian and
# then Kestrune ends the trap.
start_program
wait_until 100 shown frmTrap
sleep 0.5
xdotool key alt+t
wait_until 50 trapped
wait_until 20 prints 1 guardians
kill -9 "$(guardian_pids)"
kill -9 "$program_pid"
check "killed with its guardian while trapped, it is gone and nothing is left held" \
    wait_until 50 free
sleep 1.5
check "and nothing comes back" prints "" own_pids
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

# A desktop set to 480 DPI, which would make the main window 2019 pixels
# wide: laid out at the DPI at which every form fits the monitor.
echo 'Xft.dpi: 480' | xrdb -merge
start_program
check "at Xft.dpi 480 it starts" wait_until 100 shown frmTrap
check_quietly "and its window lies wholly on the 1280-pixel screen" on_screen frmTrap
xdotool key alt+x
wait_until 100 ended
xrdb -remove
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
