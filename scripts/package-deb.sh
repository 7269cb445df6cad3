#!/usr/bin/env bash
# Builds what Debian and Ubuntu users install, from a Release build of the
# Linux program in build/linux-release:
#   kestrune_<version>_<arch>.deb   the program, its menu entry and its icons
#
#   scripts/package-deb.sh [--out <dir>] [-- <cmake options>...]
#
# The version is the project's (CMakeLists.txt), the contents and the control
# fields are cmake/linux-package.cmake's; the dependencies are what
# dpkg-shlibdeps finds the program linked to. Output goes to build/packages
# unless --out is given. Options after -- go to CMake when it configures the
# build (a release's own KESTRUNE_CIPHER_KEYS, say).
set -euo pipefail
cd "$(dirname "$0")/.."

readonly build=build/linux-release

out=build/packages
while [ "$#" -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--out <dir>] [-- <cmake options>...]" >&2; exit 2 ;;
  esac
done

# cpack finds the dependencies with dpkg-shlibdeps, from dpkg-dev.
for tool in cmake ninja cpack dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package-deb: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# Built as Debian builds its own packages: with dpkg-buildflags' hardening,
# all of it (immediate binding too), and no path of this machine inside.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
link_flags=$(dpkg-buildflags --get LDFLAGS)
# Installing builds only what is installed: the package needs no test program.
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DKESTRUNE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" "$@" >/dev/null
if ! ninja -C "$build" -t targets all | grep '^kestrune:' >/dev/null; then
  echo "package-deb: this build has no kestrune program to package" >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)" --target kestrune kestrune_icons kestrune_docs

mkdir -p "$out"
out=$(cd "$out" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  cat "$work/cpack.log" >&2
  echo "package-deb: cpack made no single .deb" >&2
  exit 1
fi
deb=$out/${debs[0]##*/}
mv "${debs[0]}" "$deb"
echo "package-deb: $deb"
