#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable zip as a user has it: unpacked into a folder of its own, its
# programs run from there with only the DLLs and plugins it carries.
#   check-zip.sh BUILD-DIR DialogCrafter-<version>-win64.zip VERSION
set -uo pipefail
build=$(cd "$1" && pwd) zip=$(realpath "$2") version=$3
. "$(dirname "$0")/wine-checks.sh"
export WINEPREFIX=${DC_WINEPREFIX:-$build/wine}
scratch=$(mktemp -d "$build/zip-check-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
folder=$scratch/DialogCrafter-$version
for file in dialogcrafter.exe dialogcrafter-gen.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll imageformats/qgif.dll translations/qtbase_fr.qm LICENSE.txt README.txt \
  editors/vim/plugin/dialogcrafter.vim editors/vim/doc/dialogcrafter.txt \
  editors/emacs/dialogcrafter.el editors/lazarus/dialogcrafter_ide.lpk \
  editors/DialogCrafter.ini editors/geany.conf; do
  [ -f "$folder/$file" ] || failed "the zip has no DialogCrafter-$version/$file"
done
# The README the about box sends users to, in Windows' line ends.
[ "$(head -n1 "$folder/README.txt" 2>/dev/null)" = $'# DialogCrafter\r' ] ||
  failed "README.txt does not open with its title line in CR LF"
# The programs, what they load, and the editors' integrations.
extra=$(cd "$folder" && find . -type f | grep -vE '\.(exe|dll|qm|txt)$' | grep -v '^\./editors/' || true)
[ -z "$extra" ] || failed "the zip holds files no program needs: $extra"

command_line "$folder/dialogcrafter-gen.exe" "$version"
mkdir -p "$build/screenshots"
main_window "$folder/dialogcrafter.exe" "$build/screenshots/zip-main-window.png"
[ "$fail" -eq 0 ] && echo "the zip runs as unpacked"
exit "$fail"
