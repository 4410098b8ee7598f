#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of DialogCrafter into build/:
#   sudo apt install ./build/dialogcrafter_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default
rm -rf build/default/package
cpack --config build/default/CPackConfig.cmake -B build/default/package
for deb in build/default/package/*.deb; do
  cp "$deb" build/
  echo "built build/$(basename "$deb")"
done
