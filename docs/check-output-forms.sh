#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's output forms, between its marks, are what the program writes
# for them today (screenshots --forms): a change to the generated source or
# to a caption they name fails here until scripts/screenshots.sh is run.
set -euo pipefail
screenshots=$1 readme=$2
begin='<!-- output forms: written by scripts/screenshots.sh -->'
end='<!-- end of output forms -->'
grep -qxF "$begin" "$readme" && grep -qxF "$end" "$readme" ||
  { echo "$readme lacks the output-forms marks"; exit 1; }
shown=$(awk -v begin="$begin" -v end="$end" '
  $0 == end { on = 0 } on { print } $0 == begin { on = 1 }' "$readme")
written=$("$screenshots" --forms)
[ -n "$written" ] || { echo "screenshots --forms wrote nothing"; exit 1; }
if [ "$shown" != "$written" ]; then
  echo "The README's output forms are not what the program writes; run bash scripts/screenshots.sh:"
  diff <(printf '%s\n' "$shown") <(printf '%s\n' "$written") || true
  exit 1
fi
echo "the README's output forms are the program's"
