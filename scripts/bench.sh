#!/usr/bin/env bash
# Measures what Kestrune costs against small programs of the same kind. The
# Windows program, in one Wine session, side by side: CPU of each program
# plus its wineserver over 10 s (twice, with the ratio to a window whose
# 10 ms timer does nothing), then size, peak working set and
# start-to-visible-window against a minimal window program. Then the Linux
# program, in one private Xvfb, against xtrlock and a minimal Qt tray
# program (scripts/bench-linux.sh says what it measures). A benchmark, not a
# test: it fails only when it cannot measure. Absolute figures move with the
# machine; compare ratios.
#
#   scripts/bench.sh            both, the Windows program first
#   scripts/bench.sh windows    the Windows program alone
#   scripts/bench.sh linux      the Linux program alone
#   KESTRUNE_BENCH_EARLIER=path/to/an/earlier/kestrune.exe scripts/bench.sh windows
#
# With KESTRUNE_BENCH_EARLIER the two trapped rows are also measured with
# that build, in the same runs, so a change's cost shows side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    linux) exec scripts/bench-linux.sh ;;
    "" | windows)
        scripts/build-windows.sh kestrune bench-plain-window bench-timer-window bench-checking-timer bench-naive-clip bench-launch bench-store-password >/dev/null
        scripts/wine-session.sh build/windows/wineprefix "$0" --in-session
        [ "${1:-}" = windows ] || exec scripts/bench-linux.sh
        exit 0
        ;;
    --in-session) ;;
    *)
        echo "usage: $0 [windows | linux]" >&2
        exit 2
        ;;
esac

readonly seconds=10
readonly bin=build/windows
readonly settings='HKCU\Software\Olvenmark\Kestrune'
# shellcheck source=SCRIPTDIR/lib/wine.sh
. scripts/lib/wine.sh
hz=$(getconf CLK_TCK)

# This session's wineserver: the one started with our prefix.
server=""
for pid in $(pgrep -x 'wineserver(64)?'); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then server=$pid; fi
done
[ -n "$server" ] || { echo "bench: no wineserver for $WINEPREFIX" >&2; exit 1; }

started=()
start() {
    "$wine" "$bin/$1" </dev/null >/dev/null 2>&1 &
    started+=($!)
    sleep "${2:-1.5}"
}
stop_started() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    started=()
    sleep 1
}
trap stop_started EXIT

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Percent of one core that the process $1 (none: -) and the wineserver use together.
measure() {
    local p0=0 s0 t0 p1=0 s1 t1
    [ "$1" = - ] || p0=$(cpu_ticks "$1")
    s0=$(cpu_ticks "$server"); t0=$(date +%s%N)
    sleep "$seconds"
    [ "$1" = - ] || p1=$(cpu_ticks "$1")
    s1=$(cpu_ticks "$server"); t1=$(date +%s%N)
    awk -v ticks=$((p1 - p0 + s1 - s0)) -v hz="$hz" -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.2f", 100 * ticks / hz / (ns / 1e9) }'
}

# Whether the pointer, sent to the screen's corner through X, stays away from it.
held() {
    xdotool mousemove 0 0
    sleep 0.3
    if [ "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')" = "X=0 Y=0 " ]; then
        echo free
    else
        echo held
    fi
}

trap_on_start() { "$wine" reg add "$settings" /v TrapOnStart /t REG_SZ /d "$1" /f >/dev/null 2>&1; }

# Key and label of each row, in the order printed.
rows=("timer|a window whose one 10 ms timer does nothing"
    "checking|a window whose 10 ms timer looks at the clip and its rectangle"
    "idle|Kestrune idle (not trapped)"
    "idletrap|Kestrune idle with a password, its hotkey and the idle trap (999 min) on"
    "calm|Kestrune trapped, its own window in the foreground"
    "other|Kestrune trapped, another program in the foreground"
    "naive|a naive 1 ms ClipCursor program"
    "wine|Wine alone (its services, no program)")
earlier=${KESTRUNE_BENCH_EARLIER:-}
if [ -n "$earlier" ]; then
    cp "$earlier" "$bin/bench-earlier-kestrune.exe"
    rows+=("calm0|the earlier build trapped, its own window in the foreground"
        "other0|the earlier build trapped, another program in the foreground")
fi
declare -A cpu state

# Measures the program just started, then ends it.
measure_started() {
    cpu[$1,$run]=$(measure "${started[0]}"); state[$1,$run]=-
    stop_started
}

"$wine" reg delete "$settings" /f >/dev/null 2>&1 || true
for run in 1 2; do
    echo "run $run of 2 ..." >&2
    start bench-timer-window.exe
    measure_started timer
    start bench-checking-timer.exe
    measure_started checking

    trap_on_start False
    start kestrune.exe
    cpu[idle,$run]=$(measure "${started[0]}"); state[idle,$run]=$(held)
    stop_started

    # The idle check looks every few seconds; the trap itself never comes in 10 s.
    "$wine" "$bin/bench-store-password.exe" bench </dev/null >/dev/null 2>&1
    "$wine" reg add "$settings" /v TrapAfterIdle /t REG_SZ /d 999 /f >/dev/null 2>&1
    start kestrune.exe
    cpu[idletrap,$run]=$(measure "${started[0]}"); state[idletrap,$run]=$(held)
    stop_started
    "$wine" reg delete "$settings" /v Password /f >/dev/null 2>&1
    "$wine" reg delete "$settings" /v TrapAfterIdle /f >/dev/null 2>&1

    trap_on_start True
    for build in kestrune ${earlier:+bench-earlier-kestrune}; do
        suffix=""; [ "$build" = kestrune ] || suffix=0
        start "$build.exe" 2.5
        cpu[calm$suffix,$run]=$(measure "${started[0]}"); state[calm$suffix,$run]=$(held)
        start bench-plain-window.exe
        cpu[other$suffix,$run]=$(measure "${started[0]}"); state[other$suffix,$run]=$(held)
        stop_started
    done

    start bench-naive-clip.exe
    measure_started naive
    cpu[wine,$run]=$(measure -); state[wine,$run]=-
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo
echo "CPU over $seconds s, program + wineserver, in % of one core (ratio to the do-nothing timer window of the same run)"
echo
echo "| what | run 1 | run 2 | pointer |"
echo "|---|---|---|---|"
for row in "${rows[@]}"; do
    key=${row%%|*}
    echo "| ${row#*|} | ${cpu[$key,1]} ($(ratio "${cpu[$key,1]}" "${cpu[timer,1]}")×) |" \
        "${cpu[$key,2]} ($(ratio "${cpu[$key,2]}" "${cpu[timer,2]}")×) | ${state[$key,1]}, ${state[$key,2]} |"
done

# Taken in turns, with a pause after each: Wine is slow to clear away an
# ended program's windows, which would delay the next start.
programs=(kestrune.exe bench-plain-window.exe)
declare -A launch
trap_on_start False
for run in 1 2; do
    for program in "${programs[@]}"; do
        launch[$program,$run]=$("$wine" "$bin/bench-launch.exe" "$bin/$program" </dev/null 2>/dev/null | tr -d '\r')
        sleep 2
    done
done
"$wine" reg delete "$settings" /f >/dev/null 2>&1 || true

echo
echo "Size, start-up and memory (two starts each)"
echo
echo "| program | exe size (KiB) | start to visible window (ms) | peak working set (KiB) |"
echo "|---|---|---|---|"
for program in "${programs[@]}"; do
    echo "| $program | $(($(stat -c %s "$bin/$program") / 1024)) |" \
        "$(cut -f1 <<<"${launch[$program,1]}"), $(cut -f1 <<<"${launch[$program,2]}") |" \
        "$(cut -f2 <<<"${launch[$program,1]}"), $(cut -f2 <<<"${launch[$program,2]}") |"
done
