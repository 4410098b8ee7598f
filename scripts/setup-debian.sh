#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages DialogCrafter needs, as root or through sudo:
#   setup-debian.sh --run       to build and run the two programs
#   setup-debian.sh --package   the same, and to build the Debian package
#   setup-debian.sh             all of that, and the tests and benchmarks
#   setup-debian.sh --windows   all of that, and the Windows build under Wine
# Fast when everything is already there: only missing packages go to apt-get.
set -euo pipefail

# A compiler, CMake, Qt (Qt Svg to record the pictures at build time), and
# what the programs load at run time: Qt's French texts and the windows' font.
run=(
  g++ cmake ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  qt6-translations-l10n fonts-liberation
)
package=(dpkg-dev file)
tests=(
  pkg-config
  clang libclang-rt-14-dev
  libbenchmark-dev
  xvfb x11-utils xauth imagemagick libx11-dev
  desktop-file-utils appstream xdotool xclip
  fp-compiler lcl-units-2.2
  lintian mandoc
  locales libc-l10n
  acl
  # The editors' integrations, each tried in its real editor: Vim, Neovim,
  # Emacs; the Lazarus IDE's package built with lazbuild and tried in the
  # IDE rebuilt with it; Kate's and Geany's settings read back with KConfig
  # and GLib.
  vim neovim emacs-nox
  # and the README's picture of the round trip from Vim, in a terminal.
  xterm
  lcl-utils-2.2 lazarus-src-2.2 lazarus-ide-2.2 lazarus-ide-gtk2-2.2
  libkf5config-bin libglib2.0-dev
)

# The Windows build (scripts/windows.sh): MinGW-w64 with POSIX threads, as Qt
# for Windows is built; Wine (64-bit) and its fonts, for the tests; NSIS for
# the installer.
windows=(
  g++-mingw-w64-x86-64-posix
  wine wine64 fonts-wine
  nsis
)

case ${1:-} in
  --run) packages=("${run[@]}") ;;
  --package) packages=("${run[@]}" "${package[@]}") ;;
  '') packages=("${run[@]}" "${package[@]}" "${tests[@]}") ;;
  --windows) packages=("${run[@]}" "${package[@]}" "${tests[@]}" "${windows[@]}") ;;
  *)
    echo "usage: $0 [--run | --package | --windows]" >&2
    exit 64
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
