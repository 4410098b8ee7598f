#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds the two programs, optimised
# and without the tests, benchmarks or pictures, and starts DialogCrafter
# (arguments go to it). scripts/test.sh installs and builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target dialogcrafter dialogcrafter-gen
exec build/release/ui/dialogcrafter "$@"
