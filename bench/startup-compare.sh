#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times several builds of DialogCrafter from launch to the main window
# mapped, beside the bare window with one label of the first build, under
# one Xvfb server, runs interleaved: what a change costs at start-up,
# measured against the code before it rather than against figures of
# another day. Each round runs every program once, starting with another
# one each round, so that none always follows the same. The report gives
# the medians, each build's paired ratio to the labelled window run in the
# same round, and to the first build, in time and in peak memory (VmHWM at
# the map) and in the processor time the program ran until then, with the
# middle half and the whole range of each ratio.
# Usage: bench/startup-compare.sh [-n runs] BUILD [BUILD...] [-- arguments]
# (default 30 runs; the arguments are given to each DialogCrafter). The
# server takes the first free display number, or DC_BENCH_DISPLAY (":N").
set -euo pipefail
runs=30
if [ "${1:-}" = -n ]; then
  runs=$2
  shift 2
fi
builds=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  builds+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
arguments=("$@")
[ ${#builds[@]} -gt 0 ] || {
  echo "usage: bench/startup-compare.sh [-n runs] BUILD [BUILD...] [-- arguments]" >&2
  exit 2
}
timer=${builds[0]}/bench/map_timer
bare=${builds[0]}/bench/bare_window
for p in "$timer" "$bare"; do
  [ -x "$p" ] || { echo "build first: $p is missing" >&2; exit 1; }
done
for b in "${builds[@]}"; do
  [ -x "$b/ui/dialogcrafter" ] || { echo "build first: $b/ui/dialogcrafter is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"

# Program k (0 is the labelled window, 1... the builds) writes to $work/pk.
count=$((${#builds[@]} + 1))
start() {
  if [ "$1" = 0 ]; then
    "$timer" BareWindow "$bare" --label
  else
    "$timer" DialogCrafter "${builds[$1 - 1]}/ui/dialogcrafter" "${arguments[@]}"
  fi
}
for k in $(seq 0 $((count - 1))); do start "$k" >/dev/null; done  # warm the file cache
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for i in $(seq "$runs"); do
  for j in $(seq 0 $((count - 1))); do
    k=$(((i + j) % count))
    start "$k" >>"$work/p$k"
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

. "$(dirname "$0")/startup-report.sh"
echo "median of $runs rounds, on $display; load average $load_before before, $load_after after"
table=("bare window, one label" p0)
for k in $(seq 1 $((count - 1))); do table+=("$k: ${builds[$k - 1]}" "p$k"); done
rows "${table[@]}"
for k in $(seq 1 $((count - 1))); do
  subject=p$k paired p0 "$k / labelled, time"
  subject=p$k paired_kb p0 "$k / labelled, memory"
  subject=p$k paired_run p0 "$k / labelled, run"
done
for k in $(seq 2 $((count - 1))); do
  subject=p$k paired p1 "$k / 1, time"
  subject=p$k paired_kb p1 "$k / 1, memory"
  subject=p$k paired_run p1 "$k / 1, run"
done
