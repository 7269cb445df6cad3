# shellcheck shell=bash
# What the shell tests share (tests/e2e/*.sh, tests/packaging/*.sh): the Wine
# loader ($wine), the checks and their tally (tests/checks.sh), and the
# end-to-end driver's phases with the start of the program under test and
# the wait for its end.
#
# Set before use: driver_exe for phase, program_exe for start_program
# without an argument.

# shellcheck source=SCRIPTDIR/../scripts/lib/wine.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"

# shellcheck source=SCRIPTDIR/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

program_pid=""
# Kestrune's settings in the registry.
settings_key='HKCU\Software\Olvenmark\Kestrune'

# phase <name> [args...]: one phase of the driver, whose PASS and FAIL lines
# go to the log.
phase() {
    timeout 120 "$wine" "$driver_exe" "$@" </dev/null 2>/dev/null | tr -d '\r' | tee -a "$log"
}

# start_program [exe]: starts the program (program_exe unless given) in the
# background, its Wine process in program_pid.
# shellcheck disable=SC2120
start_program() {
    "$wine" "${1:-$program_exe}" </dev/null >/dev/null 2>&1 &
    program_pid=$!
}

# The program has ended once its Wine process has; it is given 10 s.
program_ended() {
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        kill -0 "$program_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# wait_program_end [name]: checks that the program ends, and ends it if not.
# shellcheck disable=SC2120
wait_program_end() {
    local name="the program's process ended"
    check "${1:-$name}" program_ended || kill "$program_pid" 2>/dev/null
}

# The next start of the program traps at once, its window shown.
trap_at_start() {
    "$wine" reg add "$settings_key" /v TrapOnStart /d True /f >/dev/null 2>&1
    "$wine" reg add "$settings_key" /v HideOnStart /d False /f >/dev/null 2>&1
}

# Wine reads the monitors and the DPI (LogPixels) when its server starts.
restart_wineserver() {
    wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
}
