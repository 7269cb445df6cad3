# shellcheck shell=bash
# A private Wayland desktop for the walks through Kestrune's Wayland face:
# sway 1.7, headless, run by an unprivileged user of its own, with one
# virtual pointer, typed keys (wtype) and probe windows that say what reaches
# them (kestrune_wlpointer). Sourced; the checks and their tally come from
# tests/e2e/x11/lib.sh (check, check_quietly, tally, wait_until, prints...).
#
#   . tests/e2e/wayland/session.sh
#   wl_start || exit 1                 sway runs; ends with wl_stop (trap it)
#   wlp=$(wl_copy build/native/kestrune_wlpointer)   the user can run it
#   wl_pointer_start "$wlp"            before any window: the seat then has a pointer
#   wl_probe_start "$wlp" kestrune-probe   a window that logs what reaches it
#   wl_pointer abs 100 100; wl_pointer move 5 0; wl_pointer click
#   wl_where kestrune-probe            "X Y" of the pointer, as that window saw it
#   wl_keys -M logo -k Return -m logo  typed through wtype
#   wl_focus kestrune-probe; wl_focused
#   wl_run_bg kestrune env QT_QPA_PLATFORM=wayland "$(wl_copy build/native/kestrune)"
#
# What was learnt making it (sway 1.7, wlroots 0.15, Debian 12, 2 cores):
# - sway refuses root. Everything here runs as $wl_user through runuser -u,
#   through `sh -c 'echo $$ >pidfile; exec …'`, so the pid kept is the
#   program's own, not runuser's (runuser forks and waits). Run as another
#   user, the session is that user's own and runuser is not used.
# - A fresh XDG_RUNTIME_DIR and HOME per session: Kestrune's settings start
#   empty each time. The user must be able to read what it runs: wl_copy.
# - sway answers on its IPC socket ~0.1 s after start. Its Wayland socket
#   was wayland-1, its IPC socket sway-ipc.UID.PID.sock; wl_start finds both.
#   Without Xwayland installed sway logs an error unless `xwayland disable`.
# - `seat seat0 fallback true` is needed for any constraint to activate
#   while only virtual devices exist. The seat has no pointer at all until
#   the virtual pointer exists, and a window's client must ask for its
#   wl_pointer when the seat says it has one: start wl_pointer_start before
#   the program under test, or see "seat pointer" in a probe's log first.
# - One virtual pointer for the whole walk; a new one per move takes the
#   seat's pointer away and gives it back. `abs` maps onto the one output.
# - sway tiles: one window fills the output, two split it side by side, the
#   newest on the right. The border is off here (default_border none), so
#   a window's content is its tile and a relative move across x=640 passes
#   from one window straight into the other: what a confined pointer must
#   never do. A window whose app id starts "kestrune-bystander" does not
#   take the focus when it maps (no_focus); any other new window does. A
#   click focuses the window under the pointer (focus_follows_mouse no).
# - sway never says where the pointer is. wl_where reads it from a probe's
#   last enter/motion plus the probe's place in `swaymsg -t get_tree`.
# - wtype makes a new virtual keyboard with its own keymap each call; the
#   first key can be lost while the focused client takes that keymap:
#   `wtype -s 150` first (wl_keys does). Each wtype's keyboard arriving
#   makes sway send the focused window a keyboard leave and enter (a new
#   keymap): a window sees focus-out/focus-in around every wl_keys. `-M
#   logo` sends a modifier state, not a key; a sway binding eats its chord,
#   so the focused window sees no key at all.
# - With no device of its own the seat has a keyboard only while a wtype
#   runs, and no window has keyboard focus in between; the pointer helper
#   keeps one virtual keyboard alive beside its pointer, as a desk has one.
# - The pointer's first place is not known (a probe saw it at 100,100 before
#   any move): put it somewhere with `abs` first.
# - `swaymsg '[app_id="^x$"] focus'` moves the focus from any program of
#   the user; no inhibitor or constraint stops it.
# - sway 1.7 also offers zwlr_input_inhibit_manager_v1 (a client that takes
#   all input, as screen lockers do) and zwlr_layer_shell_v1 with exclusive
#   keyboard: two more ways another program of the user can end a hold.
# - A probe with "hold" shows what a hold looks like here: confined once
#   the pointer is in it (a relative push past its edge stops at its edge),
#   inhibited, sway's Super+Return reaching it as keys and making no mark.
#   `swaymsg focus` of another window: "unconfined", and no inhibitor event
#   at all; focus back: "confined" again (persistent), and still no
#   inhibitor event, though the shortcuts are held back again.
# - weston 10 headless starts as the user in ~0.5 s on a socket of its own,
#   offers zwp_pointer_constraints_v1 but neither
#   zwp_keyboard_shortcuts_inhibit_manager_v1 nor a virtual pointer, and
#   ends at SIGTERM.

# shellcheck source=SCRIPTDIR/../x11/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../x11/lib.sh"

# The user the desktop runs as when started by root; made when missing.
wl_user=${KESTRUNE_WL_USER:-kestrune-wayland}
wl_dir=""           # the session's folder; logs in $wl_dir/logs
wl_mark=""          # made by sway's Super+Return binding
wl_display=""       # the Wayland socket's name in $wl_dir/run
wl_swaysock=""
wl_bus_address=""  # the session bus of wl_bus_start
wl_sway_pid=""
wl_weston_display=wayland-weston
wl_width=1280
wl_height=800
wl_pointer_to=""    # the virtual pointer's stdin and stdout (fds)
wl_pointer_from=""
declare -A wl_pids=()   # name -> the program's pid
declare -A wl_jobs=()   # name -> this shell's job for it (runuser or sh)

# wl_spawn <name> <stdin> <stdout> <command...>: starts the command as the
# desktop's user in the session's environment, stderr in logs/<name>.log,
# and waits for its pid (wl_pids[name]).
wl_spawn() {
    local name=$1 input=$2 output=$3 pidfile tries
    shift 3
    pidfile=$wl_dir/pids/$name
    rm -f "$pidfile"
    local -a as_user=()
    [ "$(id -u)" -eq 0 ] && as_user=(runuser -u "$wl_user" --)
    # shellcheck disable=SC2016 # the inner sh expands its own $$ and $@
    "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        HOME="$wl_dir/home" XDG_RUNTIME_DIR="$wl_dir/run" XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=sway ${wl_display:+WAYLAND_DISPLAY=$wl_display} \
        ${wl_swaysock:+SWAYSOCK=$wl_swaysock} "${wl_extra_env[@]}" \
        sh -c 'echo $$ >"$0.tmp" && mv "$0.tmp" "$0" && exec "$@"' "$pidfile" "$@" \
        <"$input" >"$output" 2>>"$wl_dir/logs/$name.log" &
    wl_jobs[$name]=$!
    for ((tries = 0; tries < 100; tries++)); do
        if [ -s "$pidfile" ]; then
            wl_pids[$name]=$(<"$pidfile")
            return 0
        fi
        kill -0 "${wl_jobs[$name]}" 2>/dev/null || break
        sleep 0.05
    done
    echo "$name did not start:" >&2
    cat "$wl_dir/logs/$name.log" >&2
    return 1
}
wl_extra_env=()

# wl_run <command...>: runs the command as the desktop's user and waits for
# it; its output is the caller's. wl_run swaymsg -t get_tree
wl_run() {
    local -a as_user=()
    [ "$(id -u)" -eq 0 ] && as_user=(runuser -u "$wl_user" --)
    "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        HOME="$wl_dir/home" XDG_RUNTIME_DIR="$wl_dir/run" XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=sway ${wl_display:+WAYLAND_DISPLAY=$wl_display} \
        ${wl_swaysock:+SWAYSOCK=$wl_swaysock} "${wl_extra_env[@]}" "$@"
}

# wl_run_bg <name> <command...>: starts the command as the desktop's user,
# its output in logs/<name>.log; wl_end <name> ends it.
wl_run_bg() {
    local name=$1
    shift
    : >"$wl_dir/logs/$name.log"
    wl_spawn "$name" /dev/null "$wl_dir/logs/$name.log" "$@"
}

# wl_log <name>: the path of a program's log (stdout and stderr).
wl_log() { echo "$wl_dir/logs/$1.log"; }

# wl_end <name>: ends what wl_run_bg or wl_spawn started under that name:
# SIGTERM, then SIGKILL after 3 s. Succeeds when it ended by the TERM.
wl_end() {
    local name=$1 pid=${wl_pids[$1]:-} tries status=0
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    for ((tries = 0; tries < 30; tries++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$name (pid $pid) outlived SIGTERM: killed" >&2
        kill -KILL "$pid" 2>/dev/null
        status=1
    fi
    wait "${wl_jobs[$name]}" 2>/dev/null || true  # its status is the signal's
    unset "wl_pids[$name]" "wl_jobs[$name]"
    return "$status"
}

# wl_copy <file>: a copy the desktop's user can run, in the session's
# folder (the build folder may be closed to it); prints its path.
wl_copy() {
    local copy
    copy=$wl_dir/bin/$(basename "$1")
    cp "$1" "$copy" && chmod 0755 "$copy" && echo "$copy"
}

wl_make_user() {
    [ "$(id -u)" -eq 0 ] || { wl_user=$(id -un); return 0; }
    id -u "$wl_user" >/dev/null 2>&1 && return 0
    # Another session may be making it at the same moment.
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$wl_user" || id -u "$wl_user" >/dev/null 2>&1
}

wl_sway_config() {
    cat <<EOF
xwayland disable
seat seat0 fallback true
output HEADLESS-1 resolution ${wl_width}x$wl_height position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
no_focus [app_id="^kestrune-bystander"]
bindsym Mod4+Return exec touch $wl_mark
# Alt+Tab, as desktops bind it: the focus from a floating window to the
# tiled ones (and back).
bindsym Mod1+Tab focus mode_toggle
EOF
}

# The output as sway reports it: "HEADLESS-1 1280 800".
wl_output() {
    wl_run swaymsg -r -t get_outputs |
        jq -r '.[] | "\(.name) \(.current_mode.width) \(.current_mode.height)"'
}

# wl_start: a private sway as $wl_user; fails, showing its log, when it does
# not answer within 10 s. Sets WAYLAND_DISPLAY and SWAYSOCK for wl_run.
wl_start() {
    wl_make_user || { echo "cannot make the user $wl_user" >&2; return 1; }
    wl_dir=$(mktemp -d /tmp/kestrune-wayland.XXXXXX) || return 1
    chmod 0755 "$wl_dir"
    mkdir -p "$wl_dir/logs" "$wl_dir/bin"
    install -d -m 0700 -o "$wl_user" -g "$(id -gn "$wl_user")" "$wl_dir/run" "$wl_dir/home" \
        "$wl_dir/pids"
    wl_mark=$wl_dir/home/mark
    wl_sway_config >"$wl_dir/sway.conf"
    wl_extra_env=(WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
    wl_spawn sway /dev/null "$wl_dir/logs/sway.log" sway -c "$wl_dir/sway.conf" || return 1
    wl_extra_env=()
    wl_sway_pid=${wl_pids[sway]}
    local tries sock display
    for ((tries = 0; tries < 100; tries++)); do
        sock=$wl_dir/run/sway-ipc.$(id -u "$wl_user").$wl_sway_pid.sock
        for display in "$wl_dir"/run/wayland-[0-9]*; do
            [ -S "$display" ] && break
        done
        if [ -S "$sock" ] && [ -S "$display" ]; then
            wl_swaysock=$sock
            wl_display=$(basename "$display")
            wl_output | grep -q "^HEADLESS-1 $wl_width $wl_height$" && return 0
        fi
        kill -0 "$wl_sway_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "sway did not answer:" >&2
    cat "$wl_dir/logs/sway.log" >&2
    return 1
}

# wl_stop: ends everything the session started, by pid, and removes its
# folder. Safe to call twice, and from an EXIT trap.
wl_stop() {
    [ -n "$wl_dir" ] || return 0
    local name
    [ -n "$wl_pointer_to" ] && exec {wl_pointer_to}>&- {wl_pointer_from}<&-
    wl_pointer_to=""
    wl_pointer_from=""
    for name in "${!wl_pids[@]}"; do
        [ "$name" = sway ] || wl_end "$name"
    done
    wl_end sway
    wl_sway_pid=""
    rm -rf "$wl_dir"
    wl_dir=""
    wl_display=""
    wl_swaysock=""
}

# ---- the pointer ---------------------------------------------------------

# wl_pointer_start <kestrune_wlpointer>: the one virtual pointer of the
# session, answering "pointer W H" once it exists.
wl_pointer_start() {
    local reply
    mkfifo "$wl_dir/pointer.in" "$wl_dir/pointer.out" || return 1
    # Opened both ways, neither open waits for the other end.
    exec {wl_pointer_to}<>"$wl_dir/pointer.in" {wl_pointer_from}<>"$wl_dir/pointer.out"
    wl_spawn pointer "$wl_dir/pointer.in" "$wl_dir/pointer.out" "$1" pointer || return 1
    read -r -t 5 -u "$wl_pointer_from" reply && [ "$reply" = "pointer $wl_width $wl_height" ] &&
        return 0
    echo "the virtual pointer said '$reply':" >&2
    cat "$(wl_log pointer)" >&2
    return 1
}

# wl_pointer <move DX DY | abs X Y | click>: does it and prints the answer
# once the compositor has; fails on an error or no answer within 5 s.
wl_pointer() {
    local reply
    echo "$*" >&"$wl_pointer_to"
    if ! read -r -t 5 -u "$wl_pointer_from" reply; then
        echo "the virtual pointer did not answer '$*'"
        return 1
    fi
    echo "$reply"
    [ "${reply%% *}" != error ]
}

# ---- probe windows -------------------------------------------------------

# wl_window <app_id>: "X Y W H" of the window's content on the output, or
# nothing (and failure) when no such window is mapped.
wl_window() {
    local rect
    rect=$(wl_run swaymsg -r -t get_tree | jq -r --arg id "$1" '.. | objects |
        select(.app_id? == $id) | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) " +
        "\(.window_rect.width) \(.window_rect.height)"')
    [ -n "$rect" ] && echo "$rect"
}

# wl_focused: the app id of the window with the focus, or "none".
wl_focused() {
    wl_run swaymsg -r -t get_tree |
        jq -r '[.. | objects | select(.focused? == true) | .app_id // "none"] | first // "none"'
}

# wl_focus <app_id>: sway moves the focus to that window, as any program of
# the user may ask it to.
wl_focus() { wl_run swaymsg "[app_id=\"^$1\$\"] focus" >/dev/null; }

# wl_probe_start <kestrune_wlpointer> <app_id> [hold]: a window that logs
# what reaches it (logs/<app_id>.log); waits until it is drawn and sway has
# it. With "hold" it then asks to confine the pointer and inhibit sway's
# shortcuts, and logs confined/unconfined and inhibited/not-inhibited.
wl_probe_start() {
    wl_run_bg "$2" "$1" probe "${@:2}" || return 1
    wait_until 100 grep -q '^ready ' "$(wl_log "$2")" && wait_until 50 wl_window "$2" && return 0
    echo "the probe $2 did not map:" >&2
    cat "$(wl_log "$2")" >&2
    return 1
}

# wl_probe_lines <app_id>: how many lines its log has, to read only what
# comes later: n=$(wl_probe_lines p); ...; wl_probe_since p "$n"
wl_probe_lines() { wc -l <"$(wl_log "$1")"; }
wl_probe_since() { tail -n +"$(($2 + 1))" "$(wl_log "$1")"; }

# wl_probe_saw <app_id> <since> <regex>: a line from <since> on matches.
wl_probe_saw() { wl_probe_since "$1" "$2" | grep -qE "$3"; }

# wl_where <app_id>: "X Y", the pointer on the output as the probe last saw
# it (its last enter or motion, and where sway put it); "outside" when the
# pointer last left it or never came.
wl_where() {
    local last rect px py
    last=$(grep -E '^(enter|motion|leave)' "$(wl_log "$1")" | tail -n 1)
    case "$last" in
        enter* | motion*) ;;
        *) echo outside; return 0 ;;
    esac
    rect=$(wl_window "$1") || return 1
    read -r _ px py <<<"$last"
    read -r rx ry _ <<<"$rect"
    echo "$((rx + px)) $((ry + py))"
}

# ---- keys ----------------------------------------------------------------

# wl_keys <wtype arguments...>: typed through a new virtual keyboard, after
# the pause the focused client needs to take its keymap.
# wl_keys hello; wl_keys -M logo -k Return -m logo
wl_keys() { wl_run wtype -s 150 "$@"; }

# ---- a session bus ---------------------------------------------------------

# wl_bus_start <name>: a session bus of the desktop's user, private to the
# session (its socket in XDG_RUNTIME_DIR, no service started on demand), as
# ${wl_pids[<name>]}; its address in $wl_bus_address. Programs hear it
# through wl_extra_env=("DBUS_SESSION_BUS_ADDRESS=$wl_bus_address").
wl_bus_start() {
    local conf=$wl_dir/$1.conf
    cat >"$conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$wl_dir/run</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    wl_run_bg "$1" dbus-daemon --config-file="$conf" --print-address --nofork || return 1
    wait_until 50 grep -q '^unix:' "$(wl_log "$1")" || return 1
    # shellcheck disable=SC2034 # read by the walks
    wl_bus_address=$(grep -m 1 '^unix:' "$(wl_log "$1")")
}

# ---- weston --------------------------------------------------------------

# wl_weston_start: weston 10, headless, as $wl_user on a socket of its own
# ($wl_weston_display) in the same session, its pid in ${wl_pids[weston]};
# talk to it with wl_display=$wl_weston_display wl_run ...
wl_weston_start() {
    wl_spawn weston /dev/null "$wl_dir/logs/weston.log" weston --backend=headless-backend.so \
        --no-config --idle-time=0 --socket="$wl_weston_display" || return 1
    wait_until 100 wl_weston_info && return 0
    echo "weston did not answer:" >&2
    cat "$wl_dir/logs/weston.log" >&2
    return 1
}

# wl_weston_info: what weston offers, as wayland-info lists it.
wl_weston_info() {
    local wl_display=$wl_weston_display
    wl_run wayland-info
}

# wl_weston_stop: SIGTERM; succeeds when weston ended by it.
wl_weston_stop() { wl_end weston; }
