#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions DialogCrafter, the labelled bare window and the main
# window's table in Qt's own controls (plain_form) run from
# launch to the entry of the event loop (callgrind, which dumps its counts as
# the loop is entered; the program is then stopped). Steadier than timings on
# a loaded machine. Usage: bench/startup-instructions.sh [build-dir]
# Set DC_BENCH_BUS=1 to run each under a session bus of its own.
set -euo pipefail
build=${1:-build/default}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
bus=()
[ "${DC_BENCH_BUS:-}" = 1 ] && bus=(dbus-run-session --)

count() {  # name, program and arguments
  local name=$1 out=$work/$1.out
  shift
  "${bus[@]}" sh -c 'echo $$ >"$0"; exec "$@"' "$work/pid" \
    valgrind --tool=callgrind --dump-before='QCoreApplication::exec*' \
    --callgrind-out-file="$out" "$@" >/dev/null 2>&1 &
  local runner=$!
  for _ in $(seq 600); do compgen -G "$out.1" >/dev/null && break; sleep 0.1; done
  sleep 0.5
  kill "$(cat "$work/pid")" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  printf '%-26s %8.1f M\n' "$name" \
    "$(awk '/^summary:/ {print $2 / 1e6}' "$out.1")"
}
count DialogCrafter "$build/ui/dialogcrafter"
count "bare window, one label" "$build/bench/bare_window" --label
count "its table, Qt's controls" "$build/bench/plain_form"
