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

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ms() { cut -d' ' -f1 "$work/$1" | median; }
kb() { cut -d' ' -f2 "$work/$1" | median; }
echo "under Wine ($(wine --version)), median of $runs runs each, alternating, on $DISPLAY"
printf '%-26s %10s %14s\n' "" "start (ms)" "peak RSS (kB)"
printf '%-26s %10s %14s\n' "DialogCrafter" "$(ms ours)" "$(kb ours)" \
  "bare window, one label" "$(ms label)" "$(kb label)"
awk -v a="$(ms ours)" -v b="$(ms label)" -v c="$(kb ours)" -v d="$(kb label)" \
  'BEGIN {printf "%-26s %10.2f %14.2f\n", "ratio to the labelled one", a / b, c / d}'
paste -d' ' <(cut -d' ' -f1 "$work/ours") <(cut -d' ' -f1 "$work/label") |
  awk '{print $1 / $2}' | sort -n |
  awk '{a[NR] = $1} END {
    printf "%-26s %10.2f   (middle half %.2f-%.2f)\n", "paired, to the labelled", \
      (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2, a[int(NR / 4) + 1], a[int(3 * NR / 4)]
  }'
