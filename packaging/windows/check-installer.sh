#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a user runs it, silently (/S), in a Wine prefix of its
# own: the files in %LOCALAPPDATA%\Programs\DialogCrafter, the Start-menu
# entry, the uninstaller listed among the installed apps; the installed
# programs run; then the silent uninstall, after which the user's folders
# and registry are as before.
#   check-installer.sh BUILD-DIR DialogCrafter-<version>-setup.exe VERSION
set -uo pipefail
build=$(cd "$1" && pwd) setup=$2 version=$3
. "$(dirname "$0")/wine-checks.sh"
export WINEPREFIX=$build/wine-installer
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\DialogCrafter'
rm -rf "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

user=$WINEPREFIX/drive_c/users/$(id -un)
folder=$user/AppData/Local/Programs/DialogCrafter
entry="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/DialogCrafter.lnk"
# Everything under the user's folder but what Wine itself touches, and the
# user's registry of installed programs: before, and after the uninstall.
snapshot() {
  (cd "$user" && find . -path ./Temp -prune -o -print | sort)
  wine reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -v '^$' |
    grep -iv 'wine\|explorer\|MuiCache\|Shell\|Session' || true
}
snapshot >"$build/installer-before.txt"

wine "$setup" /S
wineserver -w
for file in dialogcrafter.exe dialogcrafter-gen.exe uninstall.exe Qt6Core.dll Qt6Widgets.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_fr.qm README.txt; do
  [ -f "$folder/$file" ] || failed "not installed: $file"
done
[ -f "$entry" ] || failed "no Start-menu entry DialogCrafter.lnk"
# The shortcut names the program (a .lnk keeps its target as text too).
grep -qa 'dialogcrafter.exe' "$entry" 2>/dev/null || failed "the Start-menu entry does not name dialogcrafter.exe"
listed=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    DialogCrafter" "DisplayVersion    REG_SZ    $version" \
  'UninstallString    REG_SZ    "C:\users\'"$(id -un)"'\AppData\Local\Programs\DialogCrafter\uninstall.exe"' \
  "DisplayIcon    REG_SZ    "; do
  grep -qF -- "$value" <<<"$listed" || failed "the installed apps' entry lacks: $value"
done

command_line "$folder/dialogcrafter-gen.exe" "$version"
mkdir -p "$build/screenshots"
main_window "$folder/dialogcrafter.exe" "$build/screenshots/installed-main-window.png"

wine "$folder/uninstall.exe" /S
wineserver -w
[ ! -e "$folder" ] || failed "the uninstall left $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$entry" ] || failed "the uninstall left the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 && failed "the uninstall left $key"
snapshot >"$build/installer-after.txt"
diff -u "$build/installer-before.txt" "$build/installer-after.txt" ||
  failed "the user's folder or registry differs after the uninstall (above)"
[ "$fail" -eq 0 ] && echo "installed, run and uninstalled, nothing left"
exit "$fail"
