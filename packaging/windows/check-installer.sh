#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a user runs it, silently (/S), in a Wine prefix of its
# own: the files in %LOCALAPPDATA%\Programs\DialogCrafter, the Start-menu
# entry, the uninstaller listed among the installed apps; the installed
# programs run; then the silent uninstall, run as the installed apps' entry
# gives it, after which the user's folders and registry are as before.
# Besides: while the program runs, neither the installer nor the uninstaller
# changes anything, and both end with a status that says so; a chosen folder
# that holds the user's files gets a DialogCrafter folder of its own, and
# those files are the same bytes after the install and the uninstall; the
# folders the installer made are removed, those it found are not.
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
windows_user='C:\users\'"$(id -un)"
# The user's own folders: one holding files of theirs under the names the
# package uses, one empty.
mkdir -p "$user/Outils" "$user/Vide"
printf 'Mes outils\r\n' >"$user/Outils/README.txt"
printf 'Ma licence, pas la v\xf4tre\r\n' >"$user/Outils/LICENSE.txt"
users_files=$(cd "$user/Outils" && sha256sum README.txt LICENSE.txt)
snapshot >"$build/installer-before.txt"

# The entry's value NAME, as the installed apps read it.
listed_value() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
# Runs the silent uninstall as the installed apps' entry gives it; its
# status. (It runs from its folder, _?=..., so that its status is its own;
# a copy of it removes its file once it has ended, waited for here unless
# --running: the program's window is open.)
uninstall_as_listed() {
  local quiet status
  quiet=$(listed_value QuietUninstallString)
  if ! [[ $quiet =~ ^\"([^\"]+)\"\ /S\ (_\?=.+)$ ]]; then
    failed "the installed apps' entry gives no silent uninstall: \"$quiet\""
    return 99
  fi
  wine "${BASH_REMATCH[1]}" /S "${BASH_REMATCH[2]}"
  status=$?
  [ "${1:-}" = --running ] || wineserver -w
  return "$status"
}
# Every file under FOLDER with its checksum.
tree_state() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

wine "$setup" /S
status=$?
[ "$status" -eq 0 ] || failed "the install ended with status $status"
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
  'QuietUninstallString    REG_SZ    "C:\users\'"$(id -un)"'\AppData\Local\Programs\DialogCrafter\uninstall.exe" /S _?=' \
  "DisplayIcon    REG_SZ    "; do
  grep -qF -- "$value" <<<"$listed" || failed "the installed apps' entry lacks: $value"
done

command_line "$folder/dialogcrafter-gen.exe" "$version"
mkdir -p "$build/screenshots"
main_window "$folder/dialogcrafter.exe" "$build/screenshots/installed-main-window.png"

# The program running: an upgrade and an uninstall each stop before
# touching anything, with status 3.
start_program "$folder/dialogcrafter.exe"
if [ -n "$program_window" ]; then
  installed=$(tree_state "$folder")
  wine "$setup" /S
  status=$?
  [ "$status" -eq 3 ] || failed "installing over the running program ended with status $status, not 3"
  [ "$(tree_state "$folder")" = "$installed" ] || failed "installing over the running program changed its files"
  uninstall_as_listed --running
  status=$?
  [ "$status" -eq 3 ] || failed "uninstalling the running program ended with status $status, not 3"
  [ "$(tree_state "$folder")" = "$installed" ] || failed "uninstalling the running program changed its files"
  [ -e "$entry" ] || failed "uninstalling the running program removed the Start-menu entry"
  wine reg query "$key" >/dev/null 2>&1 || failed "uninstalling the running program removed $key"
  close_program "$folder/dialogcrafter.exe"
fi

uninstall_as_listed
status=$?
[ "$status" -eq 0 ] || failed "the uninstall ended with status $status"
[ ! -e "$folder" ] || failed "the uninstall left $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$entry" ] || failed "the uninstall left the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 && failed "the uninstall left $key"

# A folder of the user's: the install goes into DialogCrafter inside it,
# again there on a second install; the uninstall leaves the user's files,
# those in it and one saved since in the installed folder.
wine "$setup" /S "/D=$windows_user\Outils"
status=$?
[ "$status" -eq 0 ] || failed "the install into Outils ended with status $status"
[ -f "$user/Outils/DialogCrafter/dialogcrafter.exe" ] ||
  failed "the install into the user's Outils did not go into Outils\DialogCrafter"
[ ! -e "$user/Outils/dialogcrafter.exe" ] || failed "the install wrote into the user's Outils itself"
[ "$(listed_value InstallLocation)" = "$windows_user\Outils\DialogCrafter" ] ||
  failed "the installed apps' entry names $(listed_value InstallLocation)"
[ "$(cd "$user/Outils" && sha256sum README.txt LICENSE.txt)" = "$users_files" ] ||
  failed "the install changed the user's README.txt or LICENSE.txt"
wine "$setup" /S "/D=$windows_user\Outils"
status=$?
[ "$status" -eq 0 ] || failed "the second install into Outils ended with status $status"
[ ! -e "$user/Outils/DialogCrafter/DialogCrafter" ] ||
  failed "the second install did not go where the first went"
noted=$(grep -c '^F dialogcrafter.exe' "$user/Outils/DialogCrafter/uninstall-list.txt")
[ "$noted" = 1 ] || failed "after two installs, the list names dialogcrafter.exe $noted times"
printf 'mes notes\r\n' >"$user/Outils/DialogCrafter/notes.txt"
uninstall_as_listed
status=$?
[ "$status" -eq 0 ] || failed "the uninstall from Outils ended with status $status"
left=$(cd "$user/Outils" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./DialogCrafter ./DialogCrafter/notes.txt ./LICENSE.txt ./README.txt " ] ||
  failed "after the uninstall from Outils, it holds: $left"
[ "$(cd "$user/Outils" && sha256sum README.txt LICENSE.txt)" = "$users_files" ] ||
  failed "the uninstall changed the user's README.txt or LICENSE.txt"
rm -r "$user/Outils/DialogCrafter"

# Folders the install made, down to the install folder, go with the
# uninstall; an empty folder it found stays.
wine "$setup" /S "/D=$windows_user\Nouveau\Dossier\DialogCrafter"
status=$?
[ "$status" -eq 0 ] && [ -f "$user/Nouveau/Dossier/DialogCrafter/dialogcrafter.exe" ] ||
  failed "the install into new folders ended with status $status"
uninstall_as_listed
status=$?
[ "$status" -eq 0 ] || failed "the uninstall from the new folders ended with status $status"
[ ! -e "$user/Nouveau" ] || failed "the uninstall left $(cd "$user" && find Nouveau | tr '\n' ' ')"
wine "$setup" /S "/D=$windows_user\Vide"
status=$?
[ "$status" -eq 0 ] && [ -f "$user/Vide/dialogcrafter.exe" ] ||
  failed "the install into the empty Vide ended with status $status"
uninstall_as_listed
status=$?
[ "$status" -eq 0 ] || failed "the uninstall from Vide ended with status $status"
[ -d "$user/Vide" ] && [ -z "$(ls -A "$user/Vide")" ] ||
  failed "the uninstall removed the folder Vide it found, or left files in it"

wineserver -w
snapshot >"$build/installer-after.txt"
diff -u "$build/installer-before.txt" "$build/installer-after.txt" ||
  failed "the user's folder or registry differs after the uninstall (above)"
[ "$fail" -eq 0 ] && echo "installed, run and uninstalled, nothing left"
exit "$fail"
