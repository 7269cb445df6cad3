#!/usr/bin/env bash
# Measures what the Linux Kestrune costs while it holds the pointer and the
# keyboard, side by side with two peers, all in one run and one private Xvfb
# (started with -noreset), one program at a time:
#
#   xtrlock    Debian's minimal X screen lock, which grabs both as well
#              (installed here when missing)
#   Qt tray    a minimal Qt 6 tray program (bench/linux/qt_tray_min.cpp):
#              what any Qt program with a tray icon costs; it grabs nothing
#   Kestrune   trapped: a password set with Change Password (alt+p), then
#              Trap Mouse (alt+t), keyed with xdotool
#
# and then Kestrune once more on Wayland, in a headless sway 1.7 run by a
# user of its own (tests/e2e/wayland/session.sh), trapped the same way with
# wtype, the pointer pushed with the walks' virtual pointer: the same
# periods, with sway's ticks in place of the X server's, beside the X11
# figures of the same run.
#
# For each: CPU ticks (utime + stime from /proc/PID/stat, all threads) and
# the times its threads were put on a CPU (/proc/PID/task/*/schedstat, a
# count of wakeups) over 60 s locked and still; the same while the pointer
# is pushed at the screen's edges (the same xdotool moves for every
# program, 20 a second); the X server's ticks over both; the resident memory
# (VmRSS) after the still period; and how long until kestrune_xprobe sees
# both grabs held: for xtrlock from its exec, for Kestrune from the Trap
# Mouse key press (when `xdotool key alt+t` has returned), polled, so to
# within one probe's run (a few tens of ms). A benchmark, not a test: it
# fails only when it cannot measure. Compare the ratios of one run; the
# absolute figures move with the machine.
#
#   scripts/bench-linux.sh                             (about 7 minutes)
#   KESTRUNE_BENCH_SECONDS=10 scripts/bench-linux.sh   a quicker, rougher look
#
# Builds what it needs in build/linux-bench (Release). Needs Xvfb and
# xdotool; as root, also unshare and openssl, below.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly build=build/linux-bench
readonly seconds=${KESTRUNE_BENCH_SECONDS:-60}
readonly width=1280 height=1024
readonly moves_per_second=20
readonly password=bench
xprobe=$build/kestrune_xprobe

for tool in Xvfb xdotool cmake ninja; do
    command -v "$tool" >/dev/null || { echo "bench-linux: $tool is missing" >&2; exit 1; }
done
if ! command -v xtrlock >/dev/null; then
    echo "bench-linux: installing xtrlock ..." >&2
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y --no-install-recommends xtrlock >/dev/null ||
        { "${as_root[@]}" apt-get update >/dev/null &&
            "${as_root[@]}" apt-get install -y --no-install-recommends xtrlock >/dev/null; }
fi

scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kestrune kestrune_xprobe kestrune_bench_qt_tray \
    kestrune_wlpointer >/dev/null

# The walks' helpers (tests/e2e/x11/lib.sh) and their Wayland desk.
# shellcheck source=SCRIPTDIR/../tests/e2e/wayland/session.sh
. tests/e2e/wayland/session.sh

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
program_pid=""
end_program() {
    [ -n "$program_pid" ] || return 0
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    sleep 1
}
end_run() {
    end_program
    wl_stop
    stop_xvfb
    rm -rf "$work"
    # shellcheck disable=SC2154 # log is lib.sh's, unused here
    rm -f "$log"
}
trap end_run EXIT

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
start_xvfb "${width}x${height}x24"
echo "bench-linux: Xvfb on $DISPLAY, ${seconds} s a period" >&2

# The Qt programs run with the same private, empty home and runtime folder,
# on X, with no session bus: neither finds a desktop's services. (A command,
# not a function: started in the background, its process is the program's.)
in_private=(env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u DBUS_SESSION_BUS_ADDRESS
    -u XDG_CONFIG_HOME HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
    QT_ENABLE_HIGHDPI_SCALING=0)

now_ns() { date +%s%N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Each thread's count, "TID COUNT" a line.
thread_wakeups() {
    local task
    for task in "/proc/$1"/task/*; do
        echo "${task##*/} $(awk '{ print $3 }' "$task/schedstat" 2>/dev/null)"
    done
}
# wakeups_between <before> <after>: the wakeups between two thread_wakeups,
# thread by thread: a thread that ended meanwhile takes its count with it
# (a plain sum would drop), and is counted as the one wakeup it took to end.
wakeups_between() {
    awk 'NR == FNR { before[$1] = $2; next }
        { n += $2 - ($1 in before ? before[$1] : 0); seen[$1] = 1 }
        END { for (t in before) if (!(t in seen)) n += 1; print n + 0 }' \
        <(echo "$1") <(echo "$2")
}
rss_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status"; }
alive() { kill -0 "$program_pid" 2>/dev/null || { echo "bench-linux: $1 ended" >&2; exit 1; }; }

# span <command...>: runs the command and prints the program's CPU ticks and
# wakeups, the display server's ticks (Xvfb's, or sway's once server_pid
# says so), and the seconds it took.
server_pid=""
span() {
    local t0 w0 x0 n0 t1 w1 x1 n1 server=${server_pid:-$xvfb_pid}
    t0=$(ticks "$program_pid"); w0=$(thread_wakeups "$program_pid")
    x0=$(ticks "$server"); n0=$(now_ns)
    "$@" >/dev/null
    t1=$(ticks "$program_pid"); w1=$(thread_wakeups "$program_pid")
    x1=$(ticks "$server"); n1=$(now_ns)
    echo "$((t1 - t0)) $(wakeups_between "$w0" "$w1") $((x1 - x0)) $(awk -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f", ns / 1e9 }')"
}

# The pushing: one xdotool, so that starting it costs nothing during the
# period, round the screen's corners and edge midpoints, all outside
# Kestrune's window (which it prints).
xs=(0 $((width / 2)) $((width - 1)) $((width - 1)) $((width - 1)) $((width / 2)) 0 0)
ys=(0 0 0 $((height / 2)) $((height - 1)) $((height - 1)) $((height - 1)) $((height / 2)))
pause=$(awk -v n=$moves_per_second 'BEGIN { print 1 / n }')
push=()
for ((i = 0; i < seconds * moves_per_second; i++)); do
    push+=(mousemove "${xs[i % 8]}" "${ys[i % 8]}" sleep "$pause")
done

# held_since <ns>: waits, at most 10 s, until kestrune_xprobe sees the
# keyboard and then the pointer grabbed, and prints the ms since <ns>.
held_since() {
    local deadline grab
    deadline=$(($(now_ns) + 10000000000))
    for grab in grab-keyboard grab-pointer; do
        until [ "$("$xprobe" "$grab")" = held ]; do
            [ "$(now_ns)" -lt "$deadline" ] || { echo "not held"; return; }
        done
    done
    echo $((($(now_ns) - $1) / 1000000))
}

grabs() { echo "$("$xprobe" grab-pointer)/$("$xprobe" grab-keyboard)"; }

declare -A result

# measure <key> <executable>: the still and pushed periods of the program
# running now, after it has settled, and its memory in between.
measure() {
    sleep 5
    alive "$1"
    local running
    # Its name, not its executable: Kestrune keeps /proc/PID/exe from other
    # processes. The kernel keeps a name's first 15 bytes.
    running=$(cat "/proc/$program_pid/comm")
    [ "$running" = "${2:0:15}" ] || { echo "bench-linux: measuring $running, not $2" >&2; exit 1; }
    read -r "result[$1,still]" "result[$1,wake]" "result[$1,xstill]" _ < <(span sleep "$seconds")
    alive "$1"
    result[$1,rss]=$(rss_kib "$program_pid")
    read -r "result[$1,push]" "result[$1,pushwake]" "result[$1,xpush]" "result[$1,pushs]" \
        < <(span xdotool "${push[@]}")
    alive "$1"
    result[$1,after]=$(grabs)
    end_program
}

# xtrlock unlocks with the user's password and will not lock for a user
# without one. As root (a container's root has none) it runs in a mount
# namespace of its own, where /etc/shadow is a copy that gives root one;
# the real file is untouched.
echo "bench-linux: xtrlock ..." >&2
# shellcheck disable=SC2016 # the inner sh expands its own arguments
if [ "$(id -u)" -eq 0 ]; then
    hash=$(openssl passwd -6 "$password")
    awk -F: -v OFS=: -v hash="$hash" '$1 == "root" { $2 = hash } { print }' /etc/shadow >"$work/shadow"
    chmod 600 "$work/shadow"
    unshare -m sh -c 'mount --bind "$1" /etc/shadow && date +%s%N >"$2" && exec xtrlock' \
        sh "$work/shadow" "$work/started" </dev/null >"$work/xtrlock.log" 2>&1 &
else
    sh -c 'date +%s%N >"$1" && exec xtrlock' sh "$work/started" </dev/null >"$work/xtrlock.log" 2>&1 &
fi
program_pid=$!
until [ -s "$work/started" ]; do
    alive xtrlock
    sleep 0.001
done
result[xtrlock,launch]=$(held_since "$(cat "$work/started")")
if [ "${result[xtrlock,launch]}" = "not held" ]; then
    echo "bench-linux: xtrlock did not lock: $(cat "$work/xtrlock.log")" >&2
    exit 1
fi
measure xtrlock xtrlock

echo "bench-linux: the minimal Qt tray program ..." >&2
"${in_private[@]}" "$build/kestrune_bench_qt_tray" </dev/null >"$work/tray.log" 2>&1 &
program_pid=$!
result[tray,launch]=n/a
measure tray kestrune_bench_qt_tray

echo "bench-linux: Kestrune ..." >&2
"${in_private[@]}" "$build/kestrune" </dev/null >"$work/kestrune.log" 2>&1 &
program_pid=$!
wait_window Kestrune >/dev/null || { echo "bench-linux: no Kestrune window" >&2; exit 1; }
sleep 1
xdotool key alt+p
sleep 0.5
xdotool type "$password"
xdotool key Tab
xdotool type "$password"
xdotool key Return
sleep 1
xdotool key alt+t
result[kestrune,launch]=$(held_since "$(now_ns)")
window=$("$xprobe" window Kestrune || true)
measure kestrune kestrune

echo "bench-linux: Kestrune on Wayland (headless sway) ..." >&2
wl_start >/dev/null || { echo "bench-linux: sway did not start" >&2; exit 1; }
wl_pointer_start "$(wl_copy "$build/kestrune_wlpointer")" ||
    { echo "bench-linux: no virtual pointer" >&2; exit 1; }
wl_run_bg kestrune "$(wl_copy "$build/kestrune")"
program_pid=${wl_pids[kestrune]}
server_pid=$wl_sway_pid
sleep 2
wl_keys -M alt -k p -m alt
sleep 0.5
wl_keys "$password"
wl_keys -k Tab
wl_keys "$password"
wl_keys -k Return
sleep 1
wl_keys -M alt -k t -m alt
wait_until 50 grep -q '^kestrune: Held: ' "$(wl_log kestrune)" ||
    { echo "bench-linux: Kestrune did not hold on sway: $(cat "$(wl_log kestrune)")" >&2; exit 1; }
# The same pushing as on X, through the virtual pointer: far past each edge
# and corner in turn, 20 moves a second.
wl_push() {
    local i dx=(-3000 3000 0 0 -2000 2000 2000 -2000) dy=(0 0 -3000 3000 -2000 2000 -2000 2000)
    for ((i = 0; i < seconds * moves_per_second; i++)); do
        wl_pointer move "${dx[i % 8]}" "${dy[i % 8]}" >/dev/null || return 1
        sleep "$pause"
    done
}
sleep 5
alive "Kestrune on Wayland"
read -r "result[wayland,still]" "result[wayland,wake]" "result[wayland,xstill]" _ < <(span sleep "$seconds")
alive "Kestrune on Wayland"
result[wayland,rss]=$(rss_kib "$program_pid")
read -r "result[wayland,push]" "result[wayland,pushwake]" "result[wayland,xpush]" "result[wayland,pushs]" \
    < <(span wl_push)
alive "Kestrune on Wayland"
result[wayland,after]=$(grep '^kestrune: [A-Z]' "$(wl_log kestrune)" | tail -n 1 | cut -d: -f2)
wl_end kestrune
program_pid=""

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/) print "n/a"
        else if (b > 0) printf "%.2f", a / b
        else if (a == 0) print "both 0"
        else print "n/a (÷0)"
    }'
}

# row <label> <key> [-]: a line of the table; with -, no ratios.
row() {
    local label=$1 key=$2
    local k=${result[kestrune,$key]} x=${result[xtrlock,$key]} t=${result[tray,$key]}
    if [ "${3:-}" = - ]; then
        echo "| $label | $x | $t | $k | | |"
    else
        echo "| $label | $x | $t | $k | $(ratio "$k" "$x") | $(ratio "$k" "$t") |"
    fi
}

echo
echo "Linux bench, $(date +%F), Xvfb ${width}x${height}, CLK_TCK $(getconf CLK_TCK);" \
    "$(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo);" \
    "kernel $(uname -r); Qt $(dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null || echo '?');" \
    "xtrlock $(dpkg-query -W -f '${Version}' xtrlock 2>/dev/null || echo '?')." \
    "Kestrune's window: ${window:-?} (X Y W H). Load average (1, 5, 15 min) before:" \
    "$load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| what | xtrlock | Qt tray | Kestrune trapped | Kestrune / xtrlock | Kestrune / Qt tray |"
echo "|---|---|---|---|---|---|"
row "CPU ticks, $seconds s still" still
row "wakeups (times on a CPU, all threads), $seconds s still" wake
row "Xvfb CPU ticks, $seconds s still" xstill
row "CPU ticks, pointer pushed ($((seconds * moves_per_second)) moves)" push
row "wakeups, pointer pushed" pushwake
row "Xvfb CPU ticks, pointer pushed" xpush
row "seconds the pushing took" pushs -
row "VmRSS after the still period (KiB)" rss
row "to both grabs held (ms; Kestrune: from Trap Mouse)" launch
row "pointer/keyboard after the pushing" after -

# wrow <label> <key> [-]: a line of the Wayland table, against the X11 run.
wrow() {
    local k=${result[kestrune,$2]} w=${result[wayland,$2]}
    if [ "${3:-}" = - ]; then
        echo "| $1 | $k | $w | |"
    else
        echo "| $1 | $k | $w | $(ratio "$w" "$k") |"
    fi
}

echo
echo "Kestrune on Wayland: sway $(dpkg-query -W -f '${Version}' sway 2>/dev/null || echo '?')," \
    "headless (pixman), 1280x800, in the same run."
echo
echo "| what | Kestrune on X11 (Xvfb) | Kestrune on Wayland (sway) | Wayland / X11 |"
echo "|---|---|---|---|"
wrow "CPU ticks, $seconds s still" still
wrow "wakeups (times on a CPU, all threads), $seconds s still" wake
wrow "display server's CPU ticks, $seconds s still (Xvfb / sway)" xstill
wrow "CPU ticks, pointer pushed ($((seconds * moves_per_second)) moves)" push
wrow "wakeups, pointer pushed" pushwake
wrow "display server's CPU ticks, pointer pushed" xpush
wrow "seconds the pushing took" pushs -
wrow "VmRSS after the still period (KiB)" rss
wrow "held after the pushing (X11: pointer/keyboard grabs; Wayland: its line)" after -
