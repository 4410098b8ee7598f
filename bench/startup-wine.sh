#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the Windows build under Wine, as bench/startup.sh times the
# Linux one: from launch to the main window mapped on one Xvfb server, beside
# a bare Qt window with one label built for Windows too (bench/bare_window),
# runs alternating, in one Wine session whose server is already up, so that
# what is timed is the program and not Wine's own start. Prints the medians,
# their ratio, and the median of each run's ratio to the run beside it.
# Usage: bench/startup-wine.sh [windows-build] [linux-build] [runs]
set -euo pipefail
windows=$(cd "${1:-build/windows}" && pwd)
linux=${2:-build/default}
runs=${3:-20}
timer=$linux/bench/map_timer
for p in "$timer" "$windows/dialogcrafter.exe" "$windows/bare_window.exe"; do
  [ -e "$p" ] || { echo "build first: $p is missing" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'bash "$here/scripts/windows/session.sh" stop "$windows" >/dev/null; rm -rf "$work"' EXIT
bash "$here/scripts/windows/session.sh" start "$windows" >/dev/null
DISPLAY=$(cat "$windows/wine-display")
export DISPLAY WINEPREFIX=$windows/wine WINEDEBUG=-all
# The DLLs from where they were built, as scripts/windows/wine-run.sh finds them.
. "$windows/wine-env.sh"
path=
for dir in "${dll_dirs[@]}"; do path+="Z:${dir//\//\\};"; done
export WINEPATH=$path

ours() { "$timer" DialogCrafter wine "$windows/dialogcrafter.exe"; }
label() { "$timer" BareWindow wine "$windows/bare_window.exe" --label; }
ours >/dev/null   # the file cache warmed for each
label >/dev/null
for _ in $(seq "$runs"); do
  ours >>"$work/ours"
  label >>"$work/label"
done

. "$here/bench/startup-report.sh"
echo "under Wine ($(wine --version)), median of $runs runs each, alternating, on $DISPLAY"
rows DialogCrafter ours "bare window, one label" label
ratio label "ratio to the labelled one"
paired label "paired, to the labelled"
