# shellcheck shell=bash
# shellcheck disable=SC2034  # xvfb is the caller's, ended by its trap
# SPDX-License-Identifier: MIT
# Sourced by the start-up timers: starts the Xvfb server they time on, in
# the folder $work, and exports its DISPLAY; sets xvfb to its process, which
# the caller's EXIT trap ends. DC_BENCH_DISPLAY (":N") names the display,
# else the server picks a free number and writes it once it accepts clients.
: "${work:?}"
if [ -n "${DC_BENCH_DISPLAY:-}" ]; then
  Xvfb "$DC_BENCH_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  display=$DC_BENCH_DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=:$(head -n1 "$work/display")
fi
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }
