#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages DialogCrafter needs to build, run and test.
# Fast when everything is already there: only missing packages go to apt-get.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev
  libgl-dev
  fonts-liberation
  libbenchmark-dev
  xvfb x11-utils xauth imagemagick libx11-dev
  desktop-file-utils appstream xdotool xclip
  fp-compiler lcl-units-2.2
  dpkg-dev file lintian
  mandoc
)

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
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
