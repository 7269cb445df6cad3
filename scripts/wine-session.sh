#!/usr/bin/env bash
# Runs one command inside a private Wine session: its own X display (Xvfb),
# its own Wine prefix and its own wineserver, all torn down when it ends.
#
#   scripts/wine-session.sh <prefix-dir> <command...>
#   e.g. scripts/wine-session.sh /tmp/kestrune-prefix ctest --test-dir build/windows
#
# Exits with the command's exit code. KESTRUNE_SCREEN sets the size of the
# virtual display (default 1024x768x24); a wide one can be split into
# several monitors with xrandr --setmonitor. With KESTRUNE_USE_DISPLAY=1 and DISPLAY
# set, uses that display (a developer's desktop) instead of starting Xvfb.
# Ending the session stops every Wine process of the prefix, so give each
# concurrent session a prefix of its own.
set -euo pipefail

usage() {
  echo "usage: $0 <prefix-dir> <command...>" >&2
  exit 2
}

[ "$#" -ge 2 ] || usage

# CI may start us with stdin closed; give it /dev/null so the first file
# opened here cannot land on descriptor 0.
(exec 3<&0) 2>/dev/null || exec </dev/null

prefix_arg=$1
shift
mkdir -p "$prefix_arg"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix_arg" && pwd -P)

# No debug chatter, no Mono/Gecko download prompts, no menu entries or
# desktop files written into the host's home.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# shellcheck source=SCRIPTDIR/lib/wine.sh
. "$(dirname "$0")/lib/wine.sh"
# shellcheck source=SCRIPTDIR/lib/xvfb.sh
. "$(dirname "$0")/lib/xvfb.sh"

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-wine-session.XXXXXX")
xvfb_pid=""
wine_log="$session_dir/wine-helpers.log"

end_session() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session_dir"
}

command_pid=""

# Passes a signal on to the running command, then ends the session.
stop_on_signal() {
  local signal=$1 code=$2
  if [ -n "$command_pid" ]; then
    kill "-$signal" "$command_pid" 2>/dev/null || true
  fi
  exit "$code"
}

trap end_session EXIT
trap 'stop_on_signal INT 130' INT
trap 'stop_on_signal TERM 143' TERM
trap 'stop_on_signal HUP 129' HUP

start_xvfb() {
  xvfb_start "$session_dir" "${KESTRUNE_SCREEN:-1024x768x24}" || exit 1
}

prepare_prefix() {
  # A prefix is complete once wineboot has written its registry.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-session: creating Wine prefix $WINEPREFIX" >&2
    local started=$SECONDS
    if ! "$wine" wineboot --init </dev/null >>"$wine_log" 2>&1; then
      echo "wine-session: wineboot failed:" >&2
      cat "$wine_log" >&2
      exit 1
    fi
    wineserver -w
    echo "wine-session: prefix ready after $((SECONDS - started)) s" >&2
  fi
  install_windows_fonts
}

# Debian's wine does not load the fonts of fonts-wine by itself. Copied into
# the prefix they give Wine Tahoma and MS Sans Serif, the faces Windows has,
# so dialogs measure their text as they do on Windows.
install_windows_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] || return 0
  for font in /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/sserife.fon; do
    [ -e "$fonts/${font##*/}" ] || cp "$font" "$fonts/"
  done
}

start_wine_helpers() {
  # A persistent wineserver keeps services.exe, explorer.exe and friends alive
  # for the whole session. Started here, they hold this log open rather than
  # the pipes of the command's test runner, which would otherwise wait for
  # them to close after each test program has already finished.
  wineserver -p
  "$wine" cmd /c exit </dev/null >>"$wine_log" 2>&1
}

if [ "${KESTRUNE_USE_DISPLAY:-0}" = "1" ] && [ -n "${DISPLAY:-}" ]; then
  echo "wine-session: using display $DISPLAY" >&2
else
  start_xvfb
fi

prepare_prefix
start_wine_helpers

# In the background so a signal reaches the traps at once instead of after
# the command ends; "<&0" keeps the caller's stdin, which bash would
# otherwise replace with /dev/null for a background command.
"$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
exit "$status"
