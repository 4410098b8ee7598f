#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a program of the Windows build under Wine, as ctest's emulator of the
# windows preset (cmake/Windows.cmake) and by hand:
#   scripts/windows/wine-run.sh BUILD-DIR [--qtest] PROGRAM.exe [ARGUMENT...]
# The DLLs come from where they were built or installed (Qt's, MinGW's run
# time), through WINEPATH; the Wine prefix is BUILD-DIR/wine, made on first
# use. --qtest: a Qt Test program, whose report Qt sends to the debugger
# when no console is attached, as under Wine with its output redirected; the
# report goes to a file and is printed here.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
qtest=false
if [ "${1:-}" = --qtest ]; then
  qtest=true
  shift
fi
# shellcheck source=/dev/null
. "$build/wine-env.sh"   # dll_dirs, font_dir

export WINEPREFIX=${DC_WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
path=
for dir in "${dll_dirs[@]}"; do path+="$(windows_path "$dir");"; done
export WINEPATH="$path${WINEPATH:-}"
# Wine keeps QT_* variables of the Linux side from Windows programs, and
# passes WINEQT_* as QT_*. The offscreen platform reads fonts from one folder.
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-$(windows_path "$font_dir")}
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)

# A window needs an X server even on Qt's offscreen platform (Wine's own
# windows); one for the whole test run is named in BUILD-DIR/wine-display.
# Set before the prefix is made: the desktop Wine starts then stays for the
# session, and one started without a display can make no window at all.
if [ -z "${DISPLAY:-}" ] && [ -s "$build/wine-display" ]; then
  DISPLAY=$(cat "$build/wine-display")
  export DISPLAY
fi

# The prefix is made once, by whichever program comes first.
if [ ! -f "$WINEPREFIX/.made" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      echo "making the Wine prefix $WINEPREFIX" >&2
      wineboot -i </dev/null >/dev/null 2>&1
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# Wine starts its server and services from the first program of a session,
# and they keep that program's output open: a test runner reading it would
# wait for them. So the program writes to files, printed once it ends.
out=$(mktemp "$build/wine-out-XXXXXX")
err=$(mktemp "$build/wine-err-XXXXXX")
report=
trap 'rm -f "$out" "$err" "$build"/qtest-$$-*.txt' EXIT
status=0
if $qtest; then
  # Printed as it is written, so that a test stopped by a time-out shows
  # where it stood.
  report=$(mktemp "$build/qtest-$$-XXXXXX.txt")
  wine "$@" -o "$(windows_path "$report"),txt" >"$out" 2>"$err" &
  pid=$!
  tail -n +1 -F "$report" 2>/dev/null &
  printer=$!
  wait "$pid" || status=$?
  # The last lines, written as the program ended, printed before it stops.
  sleep 0.5
  kill "$printer" 2>/dev/null || true
  wait "$printer" 2>/dev/null || true
else
  wine "$@" >"$out" 2>"$err" || status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
