#!/usr/bin/env bash
# Installs the Linux package on this machine as a user would, looks at what
# it put where, starts the installed program in an X display of its own,
# then removes and purges the package and checks that the machine is as it
# was: no file of it left, the same packages installed.
#
#   tests/packaging/deb-walk.sh <kestrune_<version>_<arch>.deb>
#
# Runs as root (it installs and removes packages), on a machine where
# kestrune is not installed. apt installs the package and whatever it
# depends on that is missing; those dependencies are purged again at the end.
# desktop-file-validate (desktop-file-utils) is installed for the walk when
# missing, and stays. Prints a PASS or FAIL line per check and ends with
# "N passed, M failed".
set -uo pipefail

usage() { echo "usage: $0 <package.deb>" >&2; exit 2; }
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then usage; fi
deb=$(realpath "$1")
cd "$(dirname "$0")/../.." || exit 2
# shellcheck source=SCRIPTDIR/../lib.sh
. tests/lib.sh
# shellcheck source=SCRIPTDIR/../../scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh

if [ "$(id -u)" -ne 0 ]; then
    echo "deb-walk: run as root: it installs and removes packages" >&2
    exit 2
fi
export DEBIAN_FRONTEND=noninteractive
readonly package=kestrune

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }

if installed "$package"; then
    echo "deb-walk: $package is installed already; the walk would remove it, so it stops" >&2
    exit 2
fi
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "deb-walk: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
if ! command -v desktop-file-validate >/dev/null; then
    echo "deb-walk: installing desktop-file-utils for desktop-file-validate"
    apt-get install -y --no-install-recommends desktop-file-utils </dev/null >/dev/null 2>&1 ||
        { apt-get update </dev/null >/dev/null 2>&1 &&
            apt-get install -y --no-install-recommends desktop-file-utils </dev/null >/dev/null 2>&1; } ||
        { echo "deb-walk: desktop-file-utils could not be installed" >&2; exit 2; }
fi

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
we_installed=""
# end <pid>: asks a process to end, and makes it after 10 s.
end() {
    local tries
    kill "$1" 2>/dev/null
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.2
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
finish() {
    [ -n "$program_pid" ] && end "$program_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    # A walk that stopped half-way still leaves no package of its own behind.
    if [ -n "$we_installed" ] && dpkg-query -W "$package" >/dev/null 2>&1; then
        dpkg --purge "$package" >/dev/null 2>&1
    fi
    rm -rf "$work"
}
trap finish EXIT

# Every file and folder named after the program where packages put things,
# and every package with its state and version.
snapshot() {
    find /usr /etc /opt /var/lib/dpkg/info -iname "*$package*" 2>/dev/null | sort
    echo "-- packages"
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | sort
}
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }

field() { dpkg-deb -f "$deb" "$1"; }
same() { [ "$1" = "$2" ] || { echo "expected '$2', got '$1'"; return 1; }; }
contains() { grep -qE "$2" <<<"$1" || { printf 'no line matches %s in:\n%s\n' "$2" "$1"; return 1; }; }
lacks() { ! grep -E "$2" <<<"$1"; }
not() { ! "$@"; }
# A Debian description: a synopsis line, then indented lines of the long one.
synopsis_and_text() { [[ "$1" =~ ^[^$'\n']+$'\n'\ [^\ ] ]] || { echo "$1"; return 1; }; }

# --- The package as dpkg reads it, before anything is installed.
check "the package is named $package" same "$(field Package)" "$package"
check "its section is utils" same "$(field Section)" utils
check_quietly "it has a maintainer with an address" contains "$(field Maintainer)" '^[^<]+ <[^@>]+@[^>]+>$'
check_quietly "it has a synopsis and a longer description" synopsis_and_text "$(field Description)"
# Found by dpkg-shlibdeps: no hand-written list names the C library.
check_quietly "it depends on the C library the program links to" contains "$(field Depends)" '(^|, )libc6( |,|$)'
check_quietly "and on Qt's widgets" contains "$(field Depends)" '(^|, )libqt6widgets6( |,|$)'
check_quietly "it recommends Qt's Wayland platform" contains "$(field Recommends)" '(^|, )qt6-wayland( |,|$)'

# --- Installing.
snapshot >"$work/before"
installed_packages >"$work/packages-before"
check_quietly "apt installs the package with what it depends on" \
    apt-get install -y --no-install-recommends "$deb" </dev/null
if installed "$package"; then we_installed=1; fi
check "dpkg has it installed" installed "$package"
installed_packages >"$work/packages-installed"
# What the install brought in beside the package: to be purged at the end.
comm -13 "$work/packages-before" "$work/packages-installed" | grep -vx "$package" >"$work/pulled-in"
[ -s "$work/pulled-in" ] && echo "deb-walk: the install brought in $(tr '\n' ' ' <"$work/pulled-in")"

files=$(dpkg -L "$package" 2>/dev/null)
check_quietly "it installs the program in /usr/bin" contains "$files" '^/usr/bin/kestrune$'
check_quietly "it installs a menu entry" contains "$files" '^/usr/share/applications/kestrune\.desktop$'
check_quietly "it installs nothing under /etc" lacks "$files" '^/etc/.'
check_quietly "nothing of it autostarts for every user" \
    lacks "$(find /etc/xdg/autostart -mindepth 1 2>/dev/null)" "$package"
hash -r
check_quietly "the command kestrune is the installed program" same "$(command -v kestrune)" /usr/bin/kestrune
check_quietly "kestrune --version answers with the package's version, with no display" \
    same "$(env -u DISPLAY kestrune --version 2>&1 | head -n1)" "kestrune $(field Version)"
check_quietly "man kestrune finds its manual page" same "$(man -w kestrune 2>&1)" /usr/share/man/man1/kestrune.1.gz
check_quietly "its licence and changes are where Debian keeps them" \
    test -f /usr/share/doc/kestrune/copyright -a -f /usr/share/doc/kestrune/changelog.gz

# Every icon is a PNG whose pixels are the size its folder says.
png_size() {
    python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n" and d[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}
for size in 16x16 32x32 48x48; do
    check_quietly "it installs the $size icon" contains "$files" "^/usr/share/icons/hicolor/$size/apps/kestrune\.png$"
done
icons=$(grep -E '^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/kestrune\.png$' <<<"$files")
for icon in $icons; do
    size=${icon#/usr/share/icons/hicolor/}
    size=${size%%/*}
    check_quietly "the $size icon is a PNG of $size pixels" same "$(png_size "$icon" 2>&1)" "$size"
done

# The menu entry as the desktops read it: valid, named, and its command
# and icon are the installed ones.
entry=/usr/share/applications/kestrune.desktop
entry_value() { sed -n "s/^$1=//p" "$entry" | head -n1; }
check_quietly "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
check "the menu entry is named Kestrune" same "$(entry_value Name)" Kestrune
exec_command=$(entry_value Exec)
exec_command=${exec_command%% *}
check_quietly "the menu entry starts the installed program" same "$(command -v "$exec_command")" /usr/bin/kestrune
check_quietly "the menu entry's icon is installed in hicolor" \
    test -f "/usr/share/icons/hicolor/48x48/apps/$(entry_value Icon).png"

# --- Starting the installed program, as the menu would, in a display of its
# own, with a home, config and runtime folder of its own.
start_display() { xvfb_start "$work" 1024x768x24 2>&1; }
# The program's own window: named Kestrune, of the program's process. Given
# 30 s to appear, as a person would give a program to start.
window_shown() {
    local tries
    for ((tries = 0; tries < 150; tries++)); do
        if env DISPLAY="$display" xdotool search --all --pid "$program_pid" --name '^Kestrune' >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || { echo "the program ended:"; cat "$work/program.log"; return 1; }
        sleep 0.2
    done
    echo "no window named Kestrune of the program's process; the display has:"
    env DISPLAY="$display" xwininfo -root -tree 2>&1 | grep -E '^ +0x' | head -20 | grep . || echo "  no window"
    cat "$work/program.log"
    return 1
}
still_running() { kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; return 1; }; }

if check_quietly "a private X display starts" start_display; then
    display=":$(head -n1 "$work/display")"
    mkdir -p "$work/home/.config" "$work/runtime"
    chmod 700 "$work/home" "$work/runtime"
    env -i PATH=/usr/bin:/bin DISPLAY="$display" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
        "$exec_command" </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
    check_quietly "the installed program shows a window named Kestrune" window_shown
    check_quietly "and keeps running" still_running
    end "$program_pid"
    program_pid=""
    end "$xvfb_pid"
    xvfb_pid=""
fi

# --- Removing, then purging.
snapshot >"$work/installed"
differs() { ! cmp -s "$1" "$2"; }
check "the snapshot sees the installed package" differs "$work/before" "$work/installed"

files_left() {
    local file left=0
    while IFS= read -r file; do
        [ -n "$file" ] && [ ! -d "$file" ] && [ -e "$file" ] && { echo "left: $file"; left=1; }
    done <<<"$files"
    return "$left"
}
check_quietly "dpkg -r removes the package" dpkg -r "$package"
check_quietly "no file of it is left" files_left
check_quietly "dpkg --purge purges it" dpkg --purge "$package"
check_quietly "dpkg knows nothing more of it" not dpkg-query -W "$package"
we_installed=""
if [ -s "$work/pulled-in" ]; then
    # shellcheck disable=SC2046
    check_quietly "apt purges what the install brought in" \
        apt-get purge -y $(cat "$work/pulled-in") </dev/null
fi
snapshot >"$work/after"
check_quietly "the machine is as before: its files and its packages" \
    diff "$work/before" "$work/after"

tally
