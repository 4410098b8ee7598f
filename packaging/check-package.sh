#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build tree into a scratch folder, then
# checks its fields and files, runs the programs from it unpacked, and has
# lintian look at it.
set -euo pipefail
build=$1 scratch=$2 version=$3 readme=$4
id=org.dialogcrafter.DialogCrafter
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  exit 1
}
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}
fail=0
bad() { echo "$*"; fail=1; }

[ "$(basename "$deb")" = "dialogcrafter_${version}_$(dpkg --print-architecture).deb" ] ||
  bad "unexpected file name $(basename "$deb")"

grep -qF "sudo apt install ./build/$(basename "$deb")" "$readme" ||
  bad "the README does not tell to install ./build/$(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dialogcrafter ] || bad "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || bad "Version: $(field Version)"
[ "$(field Section)" = devel ] || bad "Section: $(field Section)"
[[ "$(field Maintainer)" == "DialogCrafter developers <"*@*">" ]] || bad "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 3 ] || bad "no long description"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for p in libqt6widgets6 libstdc++6 qt6-translations-l10n fonts-liberation; do
  grep -qxF "$p" <<<"$depends" || bad "Depends lacks $p: $(field Depends)"
done
# The completion is read by bash-completion.
[ "$(field Recommends)" = bash-completion ] || bad "Recommends: $(field Recommends)"
# The pictures are drawn without Qt Svg, which only the build needs.
! grep -q svg <<<"$depends" || bad "Depends names Qt Svg: $(field Depends)"

# Every file under /usr, owned by root, with the usual modes.
dpkg-deb -c "$deb" >"$scratch/contents"
awk '{print $6}' "$scratch/contents" | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$scratch/paths"
while read -r mode owner _ _ _ path; do
  [ "$owner" = root/root ] || bad "$path is owned by $owner"
  case $mode in
    drwxr-xr-x | -rw-r--r--) ;;
    -rwxr-xr-x) [[ $path == ./usr/bin/* ]] || bad "$path is executable" ;;
    *) bad "$path has mode $mode" ;;
  esac
done <"$scratch/contents"
grep -vE '^/usr(/bin(/.*)?|/share(/.*)?)?$|^/etc(/emacs(/site-start\.d(/50dialogcrafter\.el)?)?)?$' "$scratch/paths" &&
  bad "files outside /usr/bin, /usr/share and Emacs's site-start.d"
# dpkg keeps an administrator's changes to what is under /etc.
[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/emacs/site-start.d/50dialogcrafter.el ] ||
  bad "conffiles: $(dpkg-deb -I "$deb" conffiles 2>&1)"
need() { grep -qxF "$1" "$scratch/paths" || bad "the package lacks $1"; }
need /usr/bin/dialogcrafter
need /usr/bin/dialogcrafter-gen
need /usr/share/man/man1/dialogcrafter.1.gz
need /usr/share/man/man1/dialogcrafter-gen.1.gz
need /usr/share/bash-completion/completions/dialogcrafter-gen
need /usr/share/emacs/site-lisp/dialogcrafter.el
need /etc/emacs/site-start.d/50dialogcrafter.el
need /usr/share/applications/$id.desktop
need /usr/share/metainfo/$id.metainfo.xml
need /usr/share/icons/hicolor/scalable/apps/$id.svg
for s in 16 24 32 48 64 128 256; do need /usr/share/icons/hicolor/${s}x${s}/apps/$id.png; done
need /usr/share/doc/dialogcrafter/copyright
need /usr/share/doc/dialogcrafter/changelog.gz
# The about box sends users to the README.
need /usr/share/doc/dialogcrafter/README.md.gz
need /usr/share/lintian/overrides/dialogcrafter
# The copyright file is machine-readable and gives the MIT licence.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/dialogcrafter/copyright >"$scratch/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$scratch/copyright" ||
  bad "the copyright file is not machine-readable"
grep -qx 'License: Expat' "$scratch/copyright" && grep -qF 'MIT licence' "$scratch/copyright" ||
  bad "the copyright file does not give the MIT (Expat) licence"

# The unpacked programs run without the build tree.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in "$root"/usr/bin/*; do
  if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then bad "$program keeps a run path"; fi
done
# Without a display: --version and --help need none.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/dialogcrafter" --version) ||
  bad "dialogcrafter --version failed"
[[ $got == *"$version"* ]] || bad "dialogcrafter --version says: $got"
got=$("$root/usr/bin/dialogcrafter-gen" --version) || bad "dialogcrafter-gen --version failed"
[[ $got == *"$version"* ]] || bad "dialogcrafter-gen --version says: $got"
got=$("$root/usr/bin/dialogcrafter-gen" --help) || bad "dialogcrafter-gen --help failed"
[[ $got == *"dialogcrafter-gen dlg"* ]] || bad "dialogcrafter-gen --help says: $got"
# The unpacked program does what the built one does.
got=$("$root/usr/bin/dialogcrafter-gen" dlg "l'été") || bad "dialogcrafter-gen dlg failed"
built=$("$build/cli/dialogcrafter-gen" dlg "l'été")
[[ $got == "MessageDlg('l''été', "* && $got == "$built" ]] ||
  bad "dialogcrafter-gen dlg wrote: $got, the built one: $built"
zcat "$root/usr/share/doc/dialogcrafter/changelog.gz" | head -1 | grep -qF "dialogcrafter ($version) " ||
  bad "the change log does not begin with $version"
zcat "$root/usr/share/doc/dialogcrafter/README.md.gz" | cmp -s - "$readme" ||
  bad "the package's README.md.gz is not the README"
exec_line=$(grep '^Exec=' "$root/usr/share/applications/$id.desktop" | cut -d= -f2 | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_line" ] || bad "the menu entry starts $exec_line, which is not in the package"

# Errors and warnings fail; informational and pedantic notes are shown.
if ! lintian --fail-on error,warning --pedantic --display-info "$deb" >"$scratch/lintian.log" 2>&1; then
  bad "lintian reports errors or warnings"
fi
grep -E '^[EWIPX]: ' "$scratch/lintian.log" || true
exit $fail
