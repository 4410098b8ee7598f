#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times DialogCrafter from launch to its main window mapped, beside a bare Qt
# program that opens one empty window, under one Xvfb server, runs alternating;
# reports the median time and the peak memory (VmHWM) of each at that moment.
# A third program, the bare window with one line of text, shows what text
# alone costs: the font database and a first font, which the empty one skips.
# A fourth, plain_form, is the main window's table in Qt's own controls,
# with no code of ours: what Qt takes to make and show this window.
# Usage: bench/startup.sh [build-dir] [runs]
# The server takes the first free display number, or DC_BENCH_DISPLAY (":N").
set -euo pipefail
build=${1:-build/default}
runs=${2:-30}
program=$build/ui/dialogcrafter
bare=$build/bench/bare_window
timer=$build/bench/map_timer
plain=$build/bench/plain_form
for p in "$program" "$bare" "$timer" "$plain"; do
  [ -x "$p" ] || { echo "build first: $p is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"

# Each line: "milliseconds kilobytes".
"$timer" DialogCrafter "$program" >/dev/null   # warm the file cache for each
"$timer" BareWindow "$bare" >/dev/null
"$timer" DialogCrafter "$plain" >/dev/null
for _ in $(seq "$runs"); do
  "$timer" DialogCrafter "$program" >> "$work/ours"
  "$timer" BareWindow "$bare" >> "$work/bare"
  "$timer" BareWindow "$bare" --label >> "$work/label"
  "$timer" DialogCrafter "$plain" >> "$work/plain"
done

. "$(dirname "$0")/startup-report.sh"
echo "median of $runs runs each, alternating, on $display"
rows DialogCrafter ours "bare window" bare "bare window, one label" label \
  "its table, Qt's controls" plain
ratio bare "ratio to the bare window"
ratio label "ratio to the labelled one"
ratio plain "ratio to Qt's controls"
paired label "paired, to the labelled"
paired plain "paired, to Qt's controls"
