#!/usr/bin/env bash
# Installs what is missing, builds DialogCrafter and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default
program=build/default/ui/dialogcrafter
if [ ! -x "$program" ]; then
  echo "Built the model and its tests; the program's window is not part of this build yet."
  exit 0
fi
exec "$program"
