#!/usr/bin/env bash
# Times a first start on a fresh Debian 12 machine: a minimal system made
# with debootstrap, into a copy of which each command's sets are installed
# from Debian's mirror, and the program built as that command builds it.
# Needs root, debootstrap and the network; leaves nothing installed here.
#
#   scripts/bench-install.sh [work-folder]
#
# Prints one line per command: the packages it installed, what apt
# downloaded, and the minutes it took to install and to build.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "bench-install: needs root (chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "bench-install: needs debootstrap" >&2; exit 1; }
cd "$(dirname "$0")/.."
work=$(realpath -m "${1:-build/bench-install}")
mkdir -p "$work"
base="$work/base"
mirror=http://deb.debian.org/debian

if [ ! -f "$base/.made" ]; then
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1
    touch "$base/.made"
fi

root=""
finish() {
    [ -n "$root" ] || return 0
    umount "$root/proc" "$root/dev" 2>/dev/null || true
    rm -rf "$root"
}
trap finish EXIT

# in_root <command...>: runs in the copy, as its root, from the sources.
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin bash -c "cd /src && $*"; }

seconds() { date +%s.%N; }
# The packages installed in the copy (the format is dpkg's, not the shell's).
# shellcheck disable=SC2016
installed_count() { chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$'; }
minutes() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d min %02d s", (b - a) / 60, (b - a) % 60 }'; }

# measure <name> <sets> <build command or "">
measure() {
    local name=$1 sets=$2 build=$3 before after started installed built downloaded log
    log="$work/$(printf '%s' "$name" | tr -c 'a-z0-9' '-').log"
    root="$work/root"
    rm -rf "$root"
    cp -a "$base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mkdir -p "$root/src"
    git archive HEAD | tar -x -C "$root/src"
    before=$(installed_count)
    started=$(seconds)
    in_root "scripts/install-deps.sh $sets" >"$log" 2>&1
    installed=$(seconds)
    after=$(installed_count)
    downloaded=$(sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1/p' "$log" | tail -1)
    built=$installed
    if [ -n "$build" ]; then
        in_root "$build" >>"$log" 2>&1
        built=$(seconds)
    fi
    printf '%-34s %4d packages, %9s, installed in %s, built in %s\n' "$name ($sets)" \
        $((after - before)) "${downloaded:-?}" "$(minutes "$started" "$installed")" \
        "$(minutes "$installed" "$built")"
    finish
    root=""
}

measure "scripts/run.sh" "linux display" \
    "scripts/configure.sh build/linux -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF >/dev/null && cmake --build build/linux --target kestrune"
measure "scripts/run.sh --windows" "windows display" "scripts/build-windows.sh kestrune"
measure "scripts/test.sh" "all" ""
