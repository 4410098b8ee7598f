#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once as a normal
# build and once under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" -DDC_WERROR=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
