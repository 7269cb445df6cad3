#!/usr/bin/env bash
# Installs, upgrades and removes Kestrune from its MSI packages under Wine,
# as a Windows user would, and looks at what each step leaves behind.
# Run inside scripts/wine-session.sh, with a prefix of its own.
#
#   tests/e2e/install-walk.sh <packages-dir> <kestrune-driver.exe> <v1> <v2> <v3> <v4>
#
# The packages dir holds kestrune-<v>.msi and the winget manifests of four
# ascending versions (scripts/package.sh --version). Prints a PASS or FAIL
# line per check and ends with "N passed, M failed".
set -uo pipefail

packages=$(realpath "$1")
driver_exe=$(realpath "$2")
versions=("$3" "$4" "$5" "$6")

# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"

win() { "$wine" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# The data of a registry value, or nothing (and failure) when it does not exist.
reg_value() {
    local out
    out=$(win reg query "$1" /v "$2") || return 1
    sed -n "s/^ *$2 \{1,\}REG_[A-Z_]* \{1,\}//p" <<<"$out" | head -n1
}
reg_missing() { ! win reg query "$1" /v "$2" >/dev/null; }
key_missing() { ! win reg query "$1" >/dev/null; }
same() { [ "$1" = "$2" ] || { echo "  wanted [$2], found [$1]" >&2; false; }; }
# msiexec, without its window. Windows Installer answers 1618 (82 once Wine
# hands it to the shell as 8 bits) while another installation holds its lock,
# as the last one's server may for a moment after it returned: that is asked
# again, for up to 10 s. Any other failure is told with its code.
msi() {
    local status tries
    for ((tries = 0; tries < 10; tries++)); do
        status=0
        win msiexec "$@" /qn || status=$?
        [ "$status" -eq 82 ] || break
        sleep 1
    done
    [ "$status" -eq 0 ] || echo "  msiexec $1 answered $status" >&2
    return "$status"
}
refused() { ! msi "$@"; }
msi_of() { echo "$(win winepath -w "$packages/kestrune-$1.msi")"; }
product_code() {
    sed -n "s/^ProductCode: '\(.*\)'$/\1/p" "$packages/manifests/winget/Olvenmark.Kestrune/$1/Olvenmark.Kestrune.installer.yaml"
}

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# The installed-apps list reads both: Windows keeps a per-user product's entry
# under HKCU, Wine 8 writes it under HKLM.
uninstall_keys=('HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
                'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
local_appdata=$(win cmd /c echo %LOCALAPPDATA%)
appdata=$(win cmd /c echo %APPDATA%)
exe_win="$local_appdata\\Programs\\Kestrune\\kestrune.exe"
exe=$(win winepath -u "$exe_win")
folder=$(dirname "$exe")
shortcut_win="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrune.lnk"
shortcut=$(win winepath -u "$shortcut_win")

# uninstall_entry <version> <value>: that value of the version's uninstall entry.
uninstall_entry() {
    local key
    for key in "${uninstall_keys[@]}"; do
        reg_value "$key\\$(product_code "$1")" "$2" && return 0
    done
    return 1
}
is_installed() { same "$(uninstall_entry "$1" DisplayVersion)" "$1" && [ -f "$exe" ]; }
not_installed() {
    local key
    for key in "${uninstall_keys[@]}"; do key_missing "$key\\$(product_code "$1")" || return 1; done
}
all_settings() { win reg query "$settings_key"; }

start_installed() {
    start_program "$exe"
    phase installed-copy-runs "$exe_win"
}
program_runs() { kill -0 "$program_pid" 2>/dev/null; }

# A user who never ran Kestrune.
win reg delete "$settings_key" /f >/dev/null
win reg delete "$run_key" /v Kestrune /f >/dev/null

echo "== install ${versions[0]}"
check "msiexec /i installs without elevation" msi /i "$(msi_of "${versions[0]}")"
check "kestrune.exe is in %LOCALAPPDATA%\\Programs\\Kestrune" test -f "$exe"
check "the Start-menu shortcut exists" test -f "$shortcut"
check "the uninstall entry shows the version" is_installed "${versions[0]}"
check "the uninstall entry names the publisher" same "$(uninstall_entry "${versions[0]}" Publisher)" Olvenmark
check "the installer wrote no settings" key_missing "$settings_key"

echo "== the shortcut starts the installed copy; its autostart entry names it"
"$wine" start "$shortcut_win" </dev/null >/dev/null 2>&1
phase installed-copy-runs "$exe_win"
phase first-run
phase autostart-and-exit 1 "$exe_win"
before_upgrade=$(all_settings)

echo "== upgrade to ${versions[1]}"
check "a higher version installs over it" msi /i "$(msi_of "${versions[1]}")"
check "the new version is installed" is_installed "${versions[1]}"
check "the old version's uninstall entry is gone" not_installed "${versions[0]}"
check "the shortcut is still there" test -f "$shortcut"
check "the upgrade kept every setting" same "$(all_settings)" "$before_upgrade"
check "the upgrade kept the autostart value" same "$(reg_value "$run_key" Kestrune)" "\"$exe_win\""

echo "== upgrade to ${versions[2]} while Kestrune runs free"
start_installed
phase choose-autostart 0
check "the upgrade succeeds" msi /i "$(msi_of "${versions[2]}")"
check "the free copy was ended" program_ended
check "it saved its settings first (LoadWithWin 0)" same "$(reg_value "$settings_key" LoadWithWin)" 0
check "the new version is installed" is_installed "${versions[2]}"
check "the old version's uninstall entry is gone" not_installed "${versions[1]}"

echo "== upgrade to ${versions[3]} and uninstall while Kestrune is trapped"
start_installed
phase trap
before_refusal=$(all_settings)
check "the upgrade is refused" refused /i "$(msi_of "${versions[3]}")"
check "the trapped copy still runs" program_runs
phase still-trapped
check "the installed version is unchanged" is_installed "${versions[2]}"
check "nothing of the refused version is installed" not_installed "${versions[3]}"
check "the shortcut is still there" test -f "$shortcut"
check "the uninstall is refused" refused /x "$(msi_of "${versions[2]}")"
check "the trapped copy still runs" program_runs
phase still-trapped
check "the program is still installed" is_installed "${versions[2]}"
check "the settings are untouched" same "$(all_settings)" "$before_refusal"
phase free
phase exit
check "the freed copy ended" program_ended

echo "== uninstall"
start_installed
phase autostart-and-exit 1 "$exe_win"
check "the installed copy ended" program_ended
before_removal=$(reg_value "$settings_key" Password)
check "msiexec /x removes it" msi /x "$(msi_of "${versions[2]}")"
check "no kestrune.exe" test ! -e "$exe"
check "no program folder" test ! -e "$folder"
check "no Start-menu shortcut" test ! -e "$shortcut"
check "no uninstall entry" not_installed "${versions[2]}"
check "no autostart value" reg_missing "$run_key" Kestrune
check "the settings are kept" same "$(reg_value "$settings_key" Password)" "$before_removal"
check "the password is still there" test -n "$before_removal"

echo "== an autostart value that starts another copy outlives the uninstall"
other='"C:\Tools\Kestrune\kestrune.exe"'
check "install again" msi /i "$(msi_of "${versions[2]}")"
# Written until it reads back: this is the case's setting, not what it tests.
for ((tries = 0; tries < 3; tries++)); do
    win reg add "$run_key" /v Kestrune /d "$other" /f >/dev/null
    [ "$(reg_value "$run_key" Kestrune)" = "$other" ] && break
    sleep 1
done
check "the other copy's autostart value is in place" same "$(reg_value "$run_key" Kestrune)" "$other"
check "msiexec /x removes it" msi /x "$(msi_of "${versions[2]}")"
check "the other copy's autostart value is kept" same "$(reg_value "$run_key" Kestrune)" "$other"
win reg delete "$run_key" /v Kestrune /f >/dev/null

echo "== a program folder emptied by hand does not stop the uninstall"
check "install again" msi /i "$(msi_of "${versions[2]}")"
rm -f "$exe"
check "msiexec /x removes it" msi /x "$(msi_of "${versions[2]}")"
check "no uninstall entry" not_installed "${versions[2]}"
check "no Start-menu shortcut" test ! -e "$shortcut"

tally
