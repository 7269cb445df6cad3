# shellcheck shell=bash
# A private X server, for every script that needs a display of its own:
# sourced by scripts/wine-session.sh, run.sh, tests/e2e/x11/lib.sh and
# tests/packaging/deb-walk.sh.

# xvfb_start <folder> <WxHxD>: starts Xvfb on a display number it picks
# itself (-displayfd: written to <folder>/display once it takes clients), so
# parallel runs never collide; -noreset: the server, the monitors set with
# xrandr and the idle time outlive its last client, as a desktop does. Its
# log goes to <folder>/xvfb.log, its pid to xvfb_pid, and DISPLAY is
# exported. Fails, showing the log, when the server does not start.
xvfb_start() {
    local folder=$1 tries
    Xvfb -displayfd 9 -screen 0 "$2" -noreset -nolisten tcp \
        9>"$folder/display" </dev/null >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((tries = 0; tries < 100; tries++)); do
        if [ -s "$folder/display" ]; then
            DISPLAY=":$(head -n1 "$folder/display")"
            export DISPLAY
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
}
