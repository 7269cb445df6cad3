#!/usr/bin/env bash
# Looks at the Debian package as Debian's tools do, without installing it:
# lintian (failing on any error or warning; the informational tags that do
# not apply are overridden in the package, each with its reason), the
# AppStream metadata as software centres read it, and the files Debian asks
# of every package.
#
#   tests/packaging/deb-lint.sh <kestrune_<version>_<arch>.deb>
#
# Prints lintian's whole report, then a PASS or FAIL line per check and
# "N passed, M failed".
set -uo pipefail
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then echo "usage: $0 <package.deb>" >&2; exit 2; fi
deb=$(realpath "$1")
cd "$(dirname "$0")/../.." || exit 2
# shellcheck source=SCRIPTDIR/../checks.sh
. tests/checks.sh
for tool in lintian appstreamcli dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "deb-lint: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"

echo "== lintian $(lintian --version | awk '{ print $2 }') on ${deb##*/}, every tag shown"
lintian --display-info --show-overrides --fail-on error,warning "$deb" | tee "$work/lintian.txt"
lintian_status=${PIPESTATUS[0]}
no_tag_of() { ! grep -E "^$1: " "$work/lintian.txt"; }
check "lintian finds no error" no_tag_of E
check "lintian finds no warning" no_tag_of W
check "lintian passes the package (--fail-on error,warning)" test "$lintian_status" -eq 0
# An override needs its reason: the comment lines just above it.
overrides=$work/root/usr/share/lintian/overrides/kestrune
every_override_has_a_reason() {
    awk '/^#/ { reason = 1; next } /^[^#[:space:]]/ && !reason { print "no reason: " $0; bad = 1 }
         { reason = 0 } END { exit bad }' "$1"
}
check_quietly "every lintian override gives its reason" every_override_has_a_reason "$overrides"

doc=$work/root/usr/share/doc/kestrune
check_quietly "the copyright file is machine-readable (DEP-5)" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
check_quietly "and grants the MIT (Expat) licence of 2026 Olvenmark" \
    bash -c "grep -qx 'Copyright: 2026 Olvenmark' '$doc/copyright' && grep -qx 'License: Expat' '$doc/copyright'"
version=$(dpkg-deb -f "$deb" Version)
check_quietly "the changelog's newest entry is this version" \
    grep -q "^kestrune ($version) " <(zcat "$doc/changelog.gz")
check_quietly "the manual page kestrune(1) reads without a warning" \
    bash -c "MANWIDTH=80 man --warnings -l '$work/root/usr/share/man/man1/kestrune.1.gz' 2>&1 >/dev/null | { ! grep .; }"

metainfo=$(find "$work/root/usr/share/metainfo" -name '*.metainfo.xml')
check_quietly "there is one AppStream metainfo file" test "$(wc -w <<<"$metainfo")" -eq 1
check_quietly "appstreamcli validate --no-net accepts it" appstreamcli validate --no-net "$metainfo"
check_quietly "it launches the installed menu entry" \
    bash -c "grep -o '<launchable type=\"desktop-id\">[^<]*<' '$metainfo' | grep -q '>kestrune.desktop<' &&
             test -f '$work/root/usr/share/applications/kestrune.desktop'"
check_quietly "its newest release is this version" grep -q "<release version=\"$version\"" "$metainfo"

tally
