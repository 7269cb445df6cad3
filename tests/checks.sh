# shellcheck shell=bash
# The checks every shell test writes its verdicts with: a log of PASS and
# FAIL lines, the checks that write it, and the tally that ends every run
# with "N passed, M failed" (CI reads that line). Sourced by tests/lib.sh
# (the walks under Wine and the packages' tests) and tests/e2e/x11/lib.sh
# (the Linux program's walks).

log=$(mktemp)

pass() { echo "PASS $*" | tee -a "$log"; }
fail() { echo "FAIL $*" | tee -a "$log"; }

# check <name> <command...>: PASS or FAIL <name> as the command succeeds.
check() {
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; return 1; fi
}

# check_quietly <name> <command...>: as check, but the command's output is
# kept back and shown, indented, only under a FAIL line.
output_kept() { "$@" >"$log.last" 2>&1; }
check_quietly() {
    check "$1" output_kept "${@:2}" || { sed 's/^/  /' "$log.last"; return 1; }
}

# Prints "N passed, M failed" and succeeds when something passed and nothing
# failed; the last command of every test.
tally() {
    local passed failed
    passed=$(grep -c '^PASS' "$log")
    failed=$(grep -c '^FAIL' "$log")
    rm -f "$log" "$log.last"
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}
