#!/usr/bin/env bash
# Installs what building and testing Kestrune needs on Debian 12: the native
# toolchains (GCC and Clang) and GoogleTest, Ninja and ccache, the code checkers (clang-tidy,
# cppcheck, clang-format), the MinGW-w64 cross toolchain, Wine with an
# X server (Xvfb) to run the Windows build, and what packs and signs the
# installer and the zip, what builds the Debian package, Qt 6 with the xcb
# libraries for the Linux program, and a window manager and a private
# system bus for its walk.
# Installs only missing packages,
# so it is cheap to run on every CI start.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake g++ make python3
  # Ninja builds every folder; ccache keeps compiled units in ~/.cache/ccache.
  ninja-build ccache
  googletest libgtest-dev libgmock-dev
  clang clang-tidy clang-format cppcheck
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64
  xvfb x11-utils xdotool imagemagick
  # Xlib, for the X display's outside observer in the Linux walks (kestrune_xprobe).
  libx11-dev
  # xrandr splits the virtual display into several monitors for the end-to-end walk.
  x11-xserver-utils
  # Wine loads these X libraries at run time; they are only "Recommends",
  # which --no-install-recommends skips. Without libxi6 (XInput2) Wine
  # silently refuses ClipCursor, the call Kestrune is built around.
  libxi6 libxfixes3 libxrandr2 libxrender1 libxext6 libxcursor1
  libxinerama1 libxcomposite1 libxxf86vm1 libfreetype6 fonts-dejavu-core
  # Wine's own Tahoma and MS Sans Serif, so dialogs measure text as on Windows.
  fonts-wine
  # The MSI (wixl; msiextract looks inside it), the portable zip, signing.
  wixl msitools zip osslsigncode openssl
  # The Linux program: Qt 6 Widgets for its forms and tray icon, xcb for its
  # grabs, hotkey, idle time and monitors (found through pkg-config).
  qt6-base-dev pkg-config libxcb1-dev libxcb-randr0-dev libxcb-screensaver0-dev
  libxcb-keysyms1-dev libxcb-xinput-dev
  # Its walk runs once under a real window manager, whose Alt+Tab must do
  # nothing while the pointer is trapped, and clicks its tray icon in
  # trayer, a notification area that runs under Xvfb.
  openbox trayer
  # A private system bus, on which a stand-in for logind announces a shutdown
  # (dbus-daemon), and another program sends the same signal (dbus-send).
  dbus-daemon dbus-bin
  # The Debian package: cpack lists its dependencies with dpkg-shlibdeps;
  # its walk checks the menu entry, lintian and appstreamcli the package and
  # its AppStream metadata, man its manual page.
  dpkg-dev desktop-file-utils lintian appstream man-db
)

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
  echo "install-deps: all ${#packages[@]} packages already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
as_root apt-get update </dev/null
as_root apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
