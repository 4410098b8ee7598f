#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as an editor starts it, as a process: `--filter` gives the
# editor's selection back byte for byte on every way out but "Insérer" (no
# display, a stop signal, the X server gone, the window closed by its keys),
# and "Insérer" answers a selection in its own encoding and line ends;
# `--edit`, run with the arguments the Delphi IDE's tool gives, changes only
# the call in a unit saved as Windows-1252 or as UTF-8 with a byte-order
# mark. The window is driven by the keyboard under Xvfb (skipped, exit 77,
# where it or xdotool is missing).
set -euo pipefail
program=$1
fail=0
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
say() { echo "$*"; fail=1; }

selection=$scratch/selection
printf '    MessageDlg(\x27Fichier ferm\xC3\xA9\x27, mtInformation, [mbOK], 0);\r\n' >"$selection"

# No display: the selection back, a French reason, 69.
got=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --filter <"$selection" \
  >"$scratch/out" 2>"$scratch/err" || got=$?
[ "$got" = 69 ] || say "no display: exit $got, not 69"
cmp -s "$selection" "$scratch/out" || say "no display: the selection did not come back whole"
grep -qF "la sélection est rendue telle quelle" "$scratch/err" || { say "no display: no French reason:"; cat "$scratch/err"; }

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is missing: the window was not driven"
  [ $fail -eq 0 ] && exit 77
  exit $fail
fi
# shellcheck disable=SC2034  # work is the sourced script's
work=$scratch
# shellcheck source=../bench/xvfb.sh
source "$(dirname "$0")/../bench/xvfb.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# The program started in the background on standard input from the file
# given first (a background job's is /dev/null otherwise), its exit status
# in $scratch/status.
start() {
  local input=$1
  shift
  rm -f "$scratch/status"
  (
    st=0
    "$program" "$@" <"$input" >"$scratch/out" 2>"$scratch/err" || st=$?
    echo "$st" >"$scratch/status"
  ) &
  runner=$!
}
# shellcheck source=../tests/support/window-named.sh
source "$(dirname "$0")/../tests/support/window-named.sh"
# The window of that title, up and given the keyboard; its id in $window.
window_up() { window=$(window_named "$1"); }
keys() { xdotool key --clearmodifiers "$@"; }
finished() {
  for _ in $(seq 300); do [ -s "$scratch/status" ] && break; sleep 0.1; done
  wait "$runner" 2>/dev/null || true
  cat "$scratch/status" 2>/dev/null || echo "still running"
}

# Each way out but Insérer: the selection back, 1.
for way in escape ctrl+q source-then-escape sigterm sighup x-gone; do
  start "$selection" --filter
  if ! window_up '^DialogCrafter$'; then
    say "$way: no window; it wrote:"; cat "$scratch/err"; kill "$runner" 2>/dev/null || true; continue
  fi
  case $way in
    escape) keys Escape ;;
    ctrl+q) keys ctrl+q ;;
    source-then-escape)
      keys alt+c
      window_up '^Construction du message$' || say "$way: no source window"
      keys Escape
      sleep 0.5
      [ ! -s "$scratch/status" ] || say "$way: closing the source window ended the program"
      window_up '^DialogCrafter$' || true
      keys Escape ;;
    sigterm) pkill -TERM -f -- "$program --filter" ;;
    sighup) pkill -HUP -f -- "$program --filter" ;;
    x-gone) xdotool windowkill "$window" ;;
  esac
  status=$(finished)
  [ "$status" = 1 ] || say "$way: exit $status, not 1"
  cmp -s "$selection" "$scratch/out" || { say "$way: the selection did not come back whole:"; od -c "$scratch/out" | head; }
done

# Insérer on a selection that is not UTF-8: Windows-1252 back, its CR LF,
# its indentation.
printf '    MessageDlg(\x27\xC9t\xE9\x27, mtInformation, [mbYes, mbNo], 0);\r\n' >"$scratch/cp1252"
start "$scratch/cp1252" --filter
if window_up '^DialogCrafter$'; then
  keys alt+c
  window_up '^Construction du message$' || say "Insérer: no source window"
  keys alt+i
  status=$(finished)
  [ "$status" = 0 ] || say "Insérer: exit $status, not 0"
  cmp -s "$scratch/cp1252" "$scratch/out" ||
    { say "Insérer: not the selection's own bytes:"; od -c "$scratch/out" | head; }
else
  say "Insérer: no window"
fi
kill "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true

# --edit as the Delphi IDE's tool runs it: $EDNAME, $ROW, $COL.
unit_lf='unit U;\n\ninterface\n\nimplementation\n\nprocedure P;\nbegin\n  Application.MessageBox(\x27Ferm\xE9\x27, \x27U\x27, MB_OK);\n  Close;\nend;\n\nend.\n'
for encoding in windows-1252 utf-8-bom; do
  unit=$scratch/Unite.pas
  if [ "$encoding" = windows-1252 ]; then
    printf "$unit_lf" | sed 's/$/\r/' >"$unit"
  else
    { printf '\xEF\xBB\xBF'; printf "$unit_lf" | iconv -f WINDOWS-1252 -t UTF-8 | sed 's/$/\r/'; } >"$unit"
  fi
  cp "$unit" "$scratch/before"
  start /dev/null --edit "$unit" --line 9 --column 5
  if ! window_up '^DialogCrafter$'; then say "--edit $encoding: no window"; continue; fi
  keys alt+c
  window_up '^Construction du message$' || say "--edit $encoding: no source window"
  keys alt+i
  status=$(finished)
  [ "$status" = 0 ] || { say "--edit $encoding: exit $status, not 0"; cat "$scratch/err"; }
  # Only the call changed, as the generator writes it: the flags' spelling.
  expected=$(sed 's/MB_OK);/MB_OK or MB_DEFBUTTON1);/' "$scratch/before" | od -c)
  got=$(od -c "$unit")
  if [ "$expected" != "$got" ]; then
    say "--edit $encoding: the unit is not the one expected:"; diff <(echo "$expected") <(echo "$got") | head
  fi
  # Left by Escape: untouched.
  cp "$unit" "$scratch/before"
  start /dev/null --edit "$unit" --line 9 --column 5
  window_up '^DialogCrafter$' && keys Escape
  status=$(finished)
  [ "$status" = 1 ] || say "--edit $encoding, Escape: exit $status, not 1"
  cmp -s "$scratch/before" "$unit" || say "--edit $encoding, Escape: the unit changed"
done
exit $fail
