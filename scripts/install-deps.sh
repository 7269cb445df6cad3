#!/usr/bin/env bash
# Installs what is missing on Debian 12 for one or more sets of work:
#
#   scripts/install-deps.sh [set...]
#
#   linux    building and running the Linux program (scripts/run.sh): the
#            compiler, CMake, Ninja, Qt 6 and the xcb headers
#   display  a private X display (Xvfb), for a machine without one
#   windows  building the Windows program and running it under Wine
#            (scripts/run.sh --windows): MinGW-w64 and Wine
#   all      the above and everything the tests need (scripts/test.sh): the
#            other toolchain (Clang) and GoogleTest, the code checkers, what
#            packs, signs and checks the packages, and what the walks drive
#            and look with. The default.
#
# Installs only missing packages, so it is cheap to run on every start.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

linux=(
  cmake g++ pkg-config python3
  # Ninja builds every folder; ccache keeps compiled units in ~/.cache/ccache.
  ninja-build ccache
  # Qt 6 Widgets for the forms and the tray icon, xcb for the grabs, the
  # hotkey, idle time and the monitors; DejaVu, the font Debian's desktops
  # draw with, for a machine that has none.
  qt6-base-dev libxcb1-dev libxcb-randr0-dev libxcb-screensaver0-dev
  libxcb-keysyms1-dev libxcb-xinput-dev fonts-dejavu-core
  # The Wayland face: Qt's Wayland platform, Qt's private headers for its
  # native interface, and the protocols it binds on Qt's connection (KDE's
  # idle protocol among them, which sway 1.7 and KWin offer).
  qt6-wayland qt6-base-private-dev libwayland-dev wayland-protocols
  plasma-wayland-protocols
)
display=(xvfb)
windows=(
  cmake python3 ninja-build ccache
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  # The Windows build compiles GoogleTest from Debian's sources.
  googletest
  wine wine64
  # Wine loads these X libraries at run time; they are only "Recommends",
  # which --no-install-recommends skips. Without libxi6 (XInput2) Wine
  # silently refuses ClipCursor, the call Kestrune is built around.
  libxi6 libxfixes3 libxrandr2 libxrender1 libxext6 libxcursor1
  libxinerama1 libxcomposite1 libxxf86vm1 libfreetype6 fonts-dejavu-core
  # Wine's own Tahoma and MS Sans Serif, so dialogs measure text as on Windows.
  fonts-wine
)
tests=(
  make
  googletest libgtest-dev libgmock-dev
  clang clang-tidy clang-format cppcheck
  xvfb x11-utils xdotool imagemagick
  # setxkbmap, with which the Linux walk switches on the keys that break grabs.
  x11-xkb-utils
  # Xlib, for the X display's outside observer in the Linux walks (kestrune_xprobe).
  libx11-dev
  # xrandr splits the virtual display into several monitors for the end-to-end walk.
  x11-xserver-utils
  # The MSI (wixl; msiextract looks inside it), the portable zip, signing.
  wixl msitools zip osslsigncode openssl
  # The Linux walk runs once under a real window manager, whose Alt+Tab must
  # do nothing while the pointer is trapped, and clicks its tray icon in
  # trayer, a notification area that runs under Xvfb.
  openbox trayer
  # A private system bus, on which a stand-in for logind announces a shutdown
  # (dbus-daemon), and another program sends the same signal (dbus-send).
  dbus-daemon dbus-bin
  # The walk's intruder adds an XInput 2 master device and types through it (XTEST).
  libxcb-xtest0-dev
  # The Debian package: cpack lists its dependencies with dpkg-shlibdeps;
  # its walk checks the menu entry, lintian and appstreamcli the package and
  # its AppStream metadata, man its manual page.
  dpkg-dev desktop-file-utils lintian appstream man-db
  # The Wayland walks' desktop: sway, headless, is the compositor they run on;
  # weston shows a compositor that holds back no keys; wtype types into it;
  # wayland-info lists what each offers; jq reads sway's window tree.
  sway weston wtype wayland-utils jq
  # The Wayland walks' pointer and probe windows (kestrune_wlpointer): the
  # client library and its scanner, the xdg-shell protocol, xkbcommon to
  # name the keys that reach a window.
  libwayland-dev wayland-protocols libxkbcommon-dev
)

[ "$#" -gt 0 ] || set -- all
packages=()
for set in "$@"; do
  case "$set" in
    linux) packages+=("${linux[@]}") ;;
    display) packages+=("${display[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    all) packages+=("${linux[@]}" "${display[@]}" "${windows[@]}" "${tests[@]}") ;;
    *) echo "usage: $0 [linux|display|windows|all]..." >&2; exit 2 ;;
  esac
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)

is_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = "installed" ]
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo --preserve-env=DEBIAN_FRONTEND "$@"
  else
    echo "install-deps: need root (or sudo) to run: $*" >&2
    exit 1
  fi
}

missing=()
for package in "${packages[@]}"; do
  is_installed "$package" || missing+=("$package")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages of $* already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
as_root apt-get update </dev/null
as_root apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
