#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test: once as a normal
# build, once under the address and undefined-behaviour sanitizers, and a short
# run of the generator's fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" -DDC_WERROR=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# A short run of the generator's fuzzer; FUZZ_SECONDS makes it longer.
echo "== fuzz"
cmake --preset fuzz -DDC_WERROR=ON >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
build/fuzz/fuzz/fuzz_generator -max_total_time="${FUZZ_SECONDS:-30}" -max_len=8192 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/ build/fuzz/corpus
