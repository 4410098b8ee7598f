#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds DialogCrafter and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/ui/dialogcrafter
