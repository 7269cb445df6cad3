#!/usr/bin/env bash
# Takes pictures of the Linux program's four windows, as Debian draws them,
# in a private X display with a notification area (trayer):
#   <out>/linux-main-window.png, linux-change-password-dialog.png,
#   linux-password-prompt.png, linux-options-dialog.png
#
#   scripts/screenshots-linux.sh <kestrune> <out> [dpi]
#
# dpi (96 unless told) is given to the program as Xft.dpi, as a desktop's
# scale setting does. Needs Xvfb, xdotool, xrdb, trayer and ImageMagick's import.
set -euo pipefail
[ "$#" -ge 2 ] || { echo "usage: $0 <kestrune> <out> [dpi]" >&2; exit 2; }
kestrune=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
dpi=${3:-96}
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/xvfb.sh
. scripts/lib/xvfb.sh

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
tray_pid=""
finish() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

xvfb_start "$work" 1280x1024x24
echo "Xft.dpi: $dpi" | xrdb -merge
trayer --edge top --align left --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
tray_pid=$!
mkdir -m 0700 "$work/runtime"
env -u XDG_CONFIG_HOME -u WAYLAND_DISPLAY HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_SESSION_TYPE=x11 "$kestrune" >"$work/program.log" 2>&1 &
program_pid=$!

# The X window of the form with that role, once it is shown.
window_of() {
    local tries id
    for ((tries = 0; tries < 100; tries++)); do
        for id in $(xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null); do
            if [ "$(xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | cut -d'"' -f2)" = "$1" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "screenshots: no window $1; the program said:" >&2
    cat "$work/program.log" >&2
    return 1
}
shoot() {
    local id
    id=$(window_of "$1")
    sleep 0.5
    import -window "$id" "$out/linux-$2.png"
    echo "screenshots: $out/linux-$2.png"
}

password=Kestrel9
shoot frmTrap main-window
xdotool key alt+p
shoot frmChangePass change-password-dialog
xdotool type "$password"
xdotool key Tab
xdotool type "$password"
xdotool key Return
sleep 1
xdotool key alt+t
sleep 0.5
xdotool key alt+f
shoot frmPass password-prompt
xdotool type "$password"
xdotool key Return
sleep 3.5
xdotool type "$password"
xdotool key Return
sleep 1
xdotool mousemove 12 12 click 3
sleep 0.5
xdotool key o
shoot frmOptions options-dialog
