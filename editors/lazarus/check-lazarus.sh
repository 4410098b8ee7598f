#!/bin/bash
# SPDX-License-Identifier: MIT
# The Lazarus package as users get it: installed into a scratch prefix, the
# installed copy compiled by lazbuild against the system's Lazarus (a
# configuration folder of its own, the user's ~/.lazarus untouched), with no
# warning in its units. Then the text unit's tests, built with Free Pascal
# and run against the real program with no display.
# Not run (77) without lazbuild, fpc or a Lazarus with its IDE interface.
set -u
package=$1 dialogcrafter=$2 install_script=$3 install_dir=$4 scratch=$5

command -v lazbuild >/dev/null || { echo "lazbuild is not installed: the package was not built"; exit 77; }
command -v fpc >/dev/null || { echo "fpc is not installed: the package was not built"; exit 77; }
lazdir=${LAZARUSDIR:-}
if [ -z "$lazdir" ]; then
  for d in /usr/lib/lazarus/*/ /usr/share/lazarus/*/; do
    [ -f "$d/components/ideintf/ideintf.lpk" ] && { lazdir=${d%/}; break; }
  done
fi
if [ -z "$lazdir" ] || [ ! -f "$lazdir/components/ideintf/ideintf.lpk" ]; then
  echo "no Lazarus with its IDE interface (components/ideintf): the package was not built"
  exit 77
fi

failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$install_script" >/dev/null ||
  { echo "FAIL: the install rules"; exit 1; }
installed=$prefix/$install_dir
want="dialogcrafter_ide.lpk dialogcrafter_ide.pas dialogcrafterreg.pas dialogcraftertext.pas"
got=$(cd "$installed" 2>/dev/null && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$got" = "$want " ] || bad "installed files: want [$want], got [$got]"

target=$(fpc -iTP)-$(fpc -iTO)
# Debian ships the IDE interface compiled but not the build interface it
# needs (components/buildintf): compiled here into a Lazarus folder of links
# to the system's, so that nothing is written into the system's folders.
# lazbuild -d compiles none of the package's dependencies, only the package.
if [ ! -f "$lazdir/components/buildintf/units/$target/projectintf.ppu" ]; then
  overlay=$scratch/lazarus
  mkdir -p "$overlay/components"
  for e in "$lazdir"/*; do
    [ "$(basename "$e")" = components ] || ln -s "$e" "$overlay/"
  done
  for e in "$lazdir"/components/*; do
    [ "$(basename "$e")" = buildintf ] || ln -s "$e" "$overlay/components/"
  done
  cp -R "$lazdir/components/buildintf" "$overlay/components/"
  lazbuild -d --pcp="$scratch/config" --lazarusdir="$overlay" \
    "$overlay/components/buildintf/buildintf.lpk" >"$scratch/buildintf.log" 2>&1 ||
    { cat "$scratch/buildintf.log"; echo "FAIL: the build interface did not compile"; exit 1; }
  lazdir=$overlay
fi

lazbuild -d --pcp="$scratch/config" --lazarusdir="$lazdir" "$installed/dialogcrafter_ide.lpk" \
  >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log"; bad "lazbuild did not compile the package"; }
grep -E "dialogcrafter[a-z_]*\.pas\([0-9,]+\) (Warning|Error|Fatal)" "$scratch/package.log" &&
  bad "the package's units compile with warnings"
for unit in dialogcrafter_ide dialogcrafterreg dialogcraftertext; do
  [ -s "$installed/lib/$target/$unit.ppu" ] || bad "lazbuild made no $unit.ppu"
done
# Lazarus keeps the link to an installed package's file only when the
# package's name is the file's: else, once the IDE is rebuilt, it no longer
# finds the package and leaves its menu entry out.
lazbuild --pcp="$scratch/config" --lazarusdir="$lazdir" --add-package-link "$installed/dialogcrafter_ide.lpk" \
  >"$scratch/link.log" 2>&1 || { cat "$scratch/link.log"; bad "lazbuild did not register the package"; }
grep -q "<Filename Value=\"$installed/dialogcrafter_ide.lpk\"/>" "$scratch/config/packagefiles.xml" 2>/dev/null ||
  bad "Lazarus keeps no link to the installed package (its name is not its file's)"
# Lazarus rewrites the main unit when it lacks a unit of the package.
cmp -s "$package/dialogcrafter_ide.pas" "$installed/dialogcrafter_ide.pas" ||
  bad "dialogcrafter_ide.pas is not the main unit Lazarus writes for the package"

tests=$scratch/tests
mkdir -p "$tests"
if fpc -B -Sew -vw -Cr -Co -Ct -gl -FU"$tests" -FE"$tests" -Fu"$package" \
  "$package/test_dialogcraftertext.pas" >"$scratch/tests.log" 2>&1; then
  # The program is found by the variable alone: it is on no PATH here. Qt
  # is given no platform of its own that would open a window nobody sees.
  (cd "$tests" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DIALOGCRAFTER="$dialogcrafter" \
    ./test_dialogcraftertext "$tests/scratch") || bad "the text unit's tests"
else
  cat "$scratch/tests.log"
  bad "the text unit's tests did not compile"
fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the package compiles in Lazarus ($lazdir) and its text unit passes its tests"
