#!/usr/bin/env bash
# The Linux program's command line as a person at a terminal meets it, with
# no display at all: --help and --version answer, an unknown option is
# refused with status 2, and the manual page names every option --help names.
#
#   tests/x11/command_line.sh <kestrune> <version> <kestrune.1>
set -uo pipefail
kestrune=$1
version=$2
manual=$3
# shellcheck source=SCRIPTDIR/../checks.sh
. "$(dirname "$0")/../checks.sh"

run() { env -u DISPLAY -u WAYLAND_DISPLAY "$kestrune" "$@"; }
status_of() { run "$@" >/dev/null 2>&1; echo $?; }
same() { [ "$1" = "$2" ] || { echo "expected '$2', got '$1'"; return 1; }; }
has_line() { grep -qE "$2" <<<"$1" || { printf 'no line matches %s in:\n%s\n' "$2" "$1"; return 1; }; }

help=$(run --help 2>&1)
check_quietly "--help answers with no display, status 0" same "$(status_of --help)" 0
check_quietly "--help shows the usage" has_line "$help" '^Usage: kestrune \[--help \| --version\]$'
check_quietly "--version answers with no display, status 0" same "$(status_of --version)" 0
check_quietly "--version names the program and its version" \
    same "$(run --version 2>&1 | head -n1)" "kestrune $version"
check_quietly "--version names the licence" has_line "$(run --version 2>&1)" 'MIT'
check_quietly "an unknown option is refused with status 2" same "$(status_of --frobnicate)" 2
check_quietly "and named on stderr with the usage" \
    has_line "$(run --frobnicate 2>&1 >/dev/null)" '^kestrune: unknown option --frobnicate$'
check_quietly "with no display and no option, it says it needs one, status 1" \
    same "$(status_of)" 1

# Every option --help lists is in the manual's synopsis and OPTIONS.
options=$(grep -oE '^  --[a-z]+' <<<"$help" | tr -d ' ')
check_quietly "--help lists options" test -n "$options"
shown_manual=$(MANWIDTH=80 man -l "$manual" 2>/dev/null)
for option in $options; do
    check_quietly "the manual describes $option" has_line "$shown_manual" "^ +$option( |$)"
done
check_quietly "the manual's version is the program's" has_line "$shown_manual" "Kestrune $version"
check_quietly "man reads the manual without a warning" \
    bash -c "! MANWIDTH=80 man --warnings -l '$manual' 2>&1 >/dev/null | grep ."

tally
