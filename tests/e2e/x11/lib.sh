# shellcheck shell=bash
# What the walks through the Linux program share: a private X display
# (Xvfb); the checks and their tally (tests/checks.sh), as every shell test
# writes them; and looking from outside, with kestrune_xprobe, while
# xdotool gives the real input.
#
# Set before use: xprobe, the path of kestrune_xprobe.

# shellcheck source=SCRIPTDIR/../../checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../checks.sh"
# shellcheck source=SCRIPTDIR/../../../scripts/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/xvfb.sh"

xvfb_pid=""
xvfb_dir=""

# fails <command...>: succeeds when the command fails, for checks that
# something is not so.
fails() { ! "$@"; }

# exits <status> <command...>: the command ends with that exit status.
exits() {
    local expected=$1 status=0
    shift
    "$@" >/dev/null 2>&1 || status=$?
    [ "$status" -eq "$expected" ] && return 0
    echo "$*: exit status $status, not $expected"
    return 1
}

# prints <expected> <command...>: the command prints exactly <expected>
# (its exit status aside); else says what it printed.
prints() {
    local expected=$1 got
    shift
    got=$("$@" 2>&1)
    [ "$got" = "$expected" ] && return 0
    echo "$*: printed '$got', not '$expected'"
    return 1
}

# probe_prints <expected> <subcommand> [args...]: kestrune_xprobe prints
# exactly <expected>: check "the pointer is held" probe_prints held grab-pointer
# shellcheck disable=SC2154 # xprobe is set by the walk that sources this
probe_prints() { prints "$1" "$xprobe" "${@:2}"; }

# wait_until <tries> <command...>: runs the command, its output dropped,
# until it succeeds, at most <tries> times 0.1 s apart.
wait_until() {
    local tries=$1 try
    shift
    for ((try = 0; try < tries; try++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# wait_window <name> [tries]: waits until a window named <name> is mapped,
# looking every 0.1 s (100 times unless told), and prints its "X Y W H" in
# root coordinates: pointer_inside $(wait_window Kestrune)
wait_window() {
    wait_until "${2:-100}" "$xprobe" window "$1" && "$xprobe" window "$1"
}

# pointer_inside <x> <y> <w> <h>: the pointer is within the rectangle, as
# kestrune_xprobe pointer sees it; else says where it is.
pointer_inside() {
    local at px py
    at=$("$xprobe" pointer) || return 1
    read -r px py <<<"$at"
    if ((px >= $1 && px < $1 + $3 && py >= $2 && py < $2 + $4)); then return 0; fi
    echo "the pointer is at $px,$py, outside $3x$4 at $1,$2"
    return 1
}

# move_pointer <x> <y>: xdotool moves the pointer there, as a hand on the
# mouse would, then gives the programs a moment to answer.
move_pointer() {
    xdotool mousemove "$1" "$2" || return 1
    sleep 0.3
}

# start_xvfb [WxHxD]: starts a private Xvfb (1280x1024x24 unless told;
# scripts/lib/xvfb.sh) and points DISPLAY at it. stop_xvfb stops it and
# only it.
start_xvfb() {
    xvfb_dir=$(mktemp -d) || return 1
    xvfb_display_before=${DISPLAY-}
    xvfb_had_display=${DISPLAY+yes}
    xvfb_start "$xvfb_dir" "${1:-1280x1024x24}" || { stop_xvfb; return 1; }
}

stop_xvfb() {
    [ -n "$xvfb_dir" ] || return 0
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
    rm -rf "$xvfb_dir"
    xvfb_dir=""
    if [ "$xvfb_had_display" = yes ]; then
        export DISPLAY=$xvfb_display_before
    else
        unset DISPLAY
    fi
}
