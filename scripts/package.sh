#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of DialogCrafter into build/, from an optimised
# build without the tests:
#   apt install ./build/dialogcrafter_<version>_<arch>.deb   (as root, or with sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --package
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
rm -rf build/release/package
cpack --config build/release/CPackConfig.cmake -B build/release/package
for deb in build/release/package/*.deb; do
  cp "$deb" build/
  echo "built build/$(basename "$deb")"
done
