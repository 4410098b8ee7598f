#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts or ends the Wine session of a Windows build's test run: the prefix,
# and one X server for every program's windows (its display is written to
# BUILD-DIR/wine-display, where wine-run.sh reads it).
#   scripts/windows/session.sh start|stop BUILD-DIR
set -euo pipefail
action=$1
build=$(cd "$2" && pwd)
export WINEPREFIX=${DC_WINEPREFIX:-$build/wine}
pidfile=$build/wine-xvfb.pid
case $action in
  start)
    if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      echo "X server already running on $(cat "$build/wine-display")"
    else
      rm -f "$build/wine-display"
      # Its own session, its output nowhere: ctest waits for this test's
      # output to close, not for the server.
      setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$build/wine-display.new" </dev/null >/dev/null 2>&1 &
      echo $! >"$pidfile"
      for _ in $(seq 100); do [ -s "$build/wine-display.new" ] && break; sleep 0.05; done
      [ -s "$build/wine-display.new" ] || { echo "Xvfb did not start" >&2; exit 1; }
      echo ":$(head -n1 "$build/wine-display.new")" >"$build/wine-display"
      rm -f "$build/wine-display.new"
      echo "X server on $(cat "$build/wine-display")"
    fi
    # The server stays until the session ends, and the prefix is made, with
    # Wine's services started, before the tests start in parallel; none of
    # them holds this script's output open.
    mkdir -p "$WINEPREFIX"
    # (Refused, and harmless, when one already serves this prefix.)
    wineserver -p </dev/null >/dev/null 2>&1 || true
    bash "$(dirname "$0")/wine-run.sh" "$build" cmd /c exit 0 </dev/null >/dev/null 2>&1
    # A first window, so that Wine's desktop and font cache are made before
    # the tests, which would each wait for them (tens of seconds when the
    # machine is loaded): the bare Qt window, closed once it shows.
    if [ -x "$build/bare_window.exe" ] || [ -f "$build/bare_window.exe" ]; then
      DISPLAY=$(cat "$build/wine-display") QT_QPA_PLATFORM=windows \
        bash "$(dirname "$0")/wine-run.sh" "$build" "$build/bare_window.exe" \
        </dev/null >/dev/null 2>&1 &
      warm=$!
      shown=false
      for _ in $(seq 600); do
        if DISPLAY=$(cat "$build/wine-display") xdotool search --name '^BareWindow$' >/dev/null 2>&1
        then
          shown=true
          break
        fi
        sleep 0.2
      done
      # The program itself (its wine-run.sh waits for it).
      pkill -P "$warm" 2>/dev/null || true
      kill "$warm" 2>/dev/null || true
      wait "$warm" 2>/dev/null || true
      # Every test after this one would fail on its windows, each after its
      # own time-out: say it once, here.
      $shown || { echo "Wine showed no window in 120 s: no test can open one" >&2; exit 1; }
      echo "Wine's desktop is up"
    fi
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    if [ -s "$pidfile" ]; then
      kill "$(cat "$pidfile")" 2>/dev/null || true
      rm -f "$pidfile" "$build/wine-display"
    fi
    echo "Wine session ended"
    ;;
  *)
    echo "usage: $0 start|stop BUILD-DIR" >&2
    exit 2
    ;;
esac
