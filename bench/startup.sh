#!/usr/bin/env bash
# Times DialogCrafter from launch to its main window mapped, beside a bare Qt
# program that opens one empty window, under one Xvfb server, runs alternating;
# reports the median time and the peak memory (VmHWM) of each at that moment.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build/default}
runs=${2:-20}
program=$build/ui/dialogcrafter
bare=$build/bench/bare_window
for p in "$program" "$bare"; do [ -x "$p" ] || { echo "build first: $p is missing" >&2; exit 1; }; done

display=:$(( 90 + RANDOM % 9 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# One launch: prints "milliseconds kilobytes".
launch() {
  local title=$1; shift
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # Polled without pause: xdotool's own --sync waits half a second between looks.
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: > /tmp/startup.ours; : > /tmp/startup.bare
launch DialogCrafter "$program" >/dev/null   # warm the file cache for both
launch BareWindow "$bare" >/dev/null
for _ in $(seq "$runs"); do
  launch DialogCrafter "$program" >> /tmp/startup.ours
  launch BareWindow "$bare" >> /tmp/startup.bare
done

ours_ms=$(cut -d' ' -f1 /tmp/startup.ours | median)
bare_ms=$(cut -d' ' -f1 /tmp/startup.bare | median)
ours_kb=$(cut -d' ' -f2 /tmp/startup.ours | median)
bare_kb=$(cut -d' ' -f2 /tmp/startup.bare | median)
printf '%-14s %10s %14s\n' "" "start (ms)" "peak RSS (kB)"
printf '%-14s %10s %14s\n' "DialogCrafter" "$ours_ms" "$ours_kb" "bare window" "$bare_ms" "$bare_kb"
awk -v a="$ours_ms" -v b="$bare_ms" -v c="$ours_kb" -v d="$bare_kb" \
  'BEGIN {printf "ratio          %10.2f %14.2f\n", a / b, c / d}'
