# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive DialogCrafter's windows with xdotool on
# an X server with no window manager. window_named PATTERN prints the id of
# the first shown window whose title matches the extended regular
# expression, once it stands where the program puts it and has the
# keyboard (no window manager gives it); it fails when none shows within a
# minute.
window_named() {
  local window at='' now
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1) || true
  [ -n "$window" ] || return 1
  # The program centres each window as it shows it: a click by position
  # must not land where the window stood before (a slow machine).
  for _ in $(seq 50); do
    now=$(xdotool getwindowgeometry "$window" 2>/dev/null) || true
    [ -n "$now" ] && [ "$now" = "$at" ] && break
    at=$now
    sleep 0.1
  done
  xdotool windowfocus --sync "$window"
  echo "$window"
}
