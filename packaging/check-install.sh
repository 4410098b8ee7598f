#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs,
# then uninstalls it as the README says.
set -euo pipefail
build=$1 prefix=$2 id=$3 readme=$4
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
need() { [ -s "$prefix/$1" ] || { echo "missing after install: $1"; fail=1; }; }
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/icons/hicolor/scalable/apps/$id.svg
for s in 16 24 32 48 64 128 256; do
  f=share/icons/hicolor/${s}x${s}/apps/$id.png
  need "$f"
  if [ -s "$prefix/$f" ]; then
    got=$(identify -format '%wx%h' "$prefix/$f")
    [ "$got" = "${s}x${s}" ] || { echo "$f is $got"; fail=1; }
  fi
done
need share/man/man1/dialogcrafter.1.gz
need share/man/man1/dialogcrafter-gen.1.gz
need share/bash-completion/completions/dialogcrafter-gen
# The about box sends users to the README, to report a problem.
need share/doc/dialogcrafter/README.md.gz
# "man dialogcrafter-gen" finds the page under the prefix.
if command -v man >/dev/null; then
  for page in dialogcrafter dialogcrafter-gen; do
    found=$(MANPATH="$prefix/share/man" man -w "$page" 2>/dev/null || true)
    [ "$found" = "$prefix/share/man/man1/$page.1.gz" ] || { echo "man -w $page gives '$found'"; fail=1; }
  done
fi
if [ -e "$build/cli/dialogcrafter-gen" ]; then
  need bin/dialogcrafter-gen
  # The installed program runs on its own, without a display.
  if [ -x "$prefix/bin/dialogcrafter-gen" ]; then
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/dialogcrafter-gen" dlg ok)
    built=$("$build/cli/dialogcrafter-gen" dlg ok)
    [[ $got == "MessageDlg('ok', "* && $got == "$built" ]] ||
      { echo "installed dialogcrafter-gen wrote: $got, the built one: $built"; fail=1; }
  fi
fi
if [ -e "$build/ui/dialogcrafter" ]; then
  need bin/dialogcrafter
  exec_line=$(grep '^Exec=' "$prefix/share/applications/$id.desktop" | cut -d= -f2 | cut -d' ' -f1)
  [ -x "$prefix/bin/$exec_line" ] || { echo "the menu entry starts $exec_line, which is not installed"; fail=1; }
fi
# Debian's change log and lintian's overrides are the package's alone.
for f in share/doc/dialogcrafter/changelog.gz share/lintian/overrides/dialogcrafter; do
  [ ! -e "$prefix/$f" ] || { echo "installed, though only the package needs it: $f"; fail=1; }
done
# The README's uninstalling takes every file away again.
manifest=$build/install_manifest.txt
readme_line=$(grep -F 'install_manifest.txt' "$readme" | grep -F 'xargs' | head -1 | sed 's/^ *//')
[ -n "$readme_line" ] || { echo "the README does not say how to uninstall from install_manifest.txt"; fail=1; }
if [ -n "$readme_line" ]; then
  script=$(sed 's|build/[a-z]*/install_manifest.txt|"$1"|' <<<"$readme_line")
  bash -c "$script" uninstall "$manifest" ||
    { echo "the README's uninstalling fails: $readme_line"; fail=1; }
  left=$(find "$prefix" -not -type d)
  [ -z "$left" ] || { echo "left after the README's uninstalling:"; echo "$left"; fail=1; }
fi
exit $fail
