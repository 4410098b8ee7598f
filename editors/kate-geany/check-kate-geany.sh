#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads Kate's external tool with KConfig (kreadconfig5) and Geany's command
# with GKeyFile (read_geany_commands), as each editor reads them; checks
# that each runs dialogcrafter --filter on the selection and puts the output
# in its place; then runs the command line they give, as the editors run it
# (the built program as the dialogcrafter on PATH), with no display and
# under Xvfb. Exits 77 (skipped) where kreadconfig5 (libkf5config-bin), Xvfb
# or xdotool is missing.
set -euo pipefail
program=$1 reader=$2 source=$3 xvfb_script=$4 work=$5
for tool in kreadconfig5 Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work/bin" "$work/config"
export XDG_CONFIG_HOME=$work/config
ln -s "$program" "$work/bin/dialogcrafter"
fail=0
bad() { echo "$*"; fail=1; }

# Kate 22.12 keeps each tool in ~/.config/kate/externaltools/ as the tool's
# name, percent-encoded, with .ini, group [General]; it writes the input
# to the tool, and with output ReplaceSelectedText replaces the selection.
kate=$source/DialogCrafter.ini
key() { kreadconfig5 --file "$kate" --group General --key "$1"; }
declare -A want=(
  [name]=DialogCrafter [executable]=dialogcrafter [arguments]=--filter
  [input]='%{Document:Selection:Text}' [output]=ReplaceSelectedText [save]=None [reload]=false
)
for k in "${!want[@]}"; do
  got=$(key "$k")
  [ "$got" = "${want[$k]}" ] || bad "Kate's $k is '$got', not '${want[$k]}'"
done
name=$(key name)
[[ $name =~ ^[A-Za-z0-9._~-]+$ && $(basename "$kate") = "$name.ini" ]] ||
  bad "Kate names the file of the tool '$name' otherwise than $(basename "$kate")"
[[ $(key cmdname) =~ ^[a-z-]+$ ]] || bad "Kate's cmdname '$(key cmdname)' is not a command name"

# Geany 1.38: [geany] custom_commands and custom_commands_labels, two string
# lists; each command split as a shell would, and run without one.
geany=$source/geany.conf
"$reader" "$geany" >"$work/geany" || bad "Geany would not read $geany"
[ "$(sed -n 's/^label //p' "$work/geany")" = DialogCrafter ] ||
  bad "Geany's labels: $(sed -n 's/^label //p' "$work/geany" | tr '\n' ' ')"
mapfile -t geany_command < <(sed -n 's/^arg //p' "$work/geany")
[ "${geany_command[*]}" = "dialogcrafter --filter" ] || bad "Geany runs: ${geany_command[*]}"
# Kate runs the same: its executable looked up on PATH, with its arguments.
[ "$(key executable) $(key arguments)" = "${geany_command[*]}" ] ||
  bad "Kate runs $(key executable) $(key arguments), Geany ${geany_command[*]}"
export PATH=$work/bin:$PATH

# With no display the program gives the selection back with status 69 and
# says why on standard error: Kate puts the same text back, Geany sees the
# error and leaves the selection.
selection=$'    MessageDlg(\'Le tiroir est resté ouvert.\', mtWarning, [mbOK], 0);\n'
status=0
printf %s "$selection" | env -u DISPLAY -u WAYLAND_DISPLAY "${geany_command[@]}" \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err" || status=$?
[ "$status" = 69 ] || bad "with no display: status $status, not 69"
[ "$(cat "$work/nodisplay.out"; echo .)" = "$selection." ] ||
  bad "with no display the command gave: $(cat "$work/nodisplay.out")"
[ -s "$work/nodisplay.err" ] || bad "with no display the command says nothing on standard error"

# In a desktop session. Geany replaces the selection only when the command
# ends with 0 and writes nothing on standard error; Kate replaces it with
# any output whatever the status, so every way out must give text back.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
xvfb='' child=''
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
# shellcheck source=/dev/null
source "$xvfb_script"
# shellcheck source=../../tests/support/window-named.sh
source "$(dirname "$0")/../../tests/support/window-named.sh"
# Runs the command on the selection in the background, presses the keys
# given in the window each title names, and leaves its status in $status.
drive() { # name, then title key pairs
  local name=$1 window
  shift
  printf %s "$selection" | "${geany_command[@]}" >"$work/$name.out" 2>"$work/$name.err" &
  child=$!
  while [ $# -gt 1 ]; do
    window=$(window_named "^$1\$") || { bad "$name: no window '$1'"; break; }
    xdotool key --clearmodifiers "$2"
    shift 2
  done
  for _ in $(seq 600); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  status=0
  kill -0 "$child" 2>/dev/null && { bad "$name: still running a minute later"; kill "$child"; }
  wait "$child" || status=$?
  child=''
}
drive insert DialogCrafter alt+c 'Construction du message' alt+i
[ "$status" = 0 ] || bad "Insérer: status $status"
[ ! -s "$work/insert.err" ] || bad "Insérer: Geany would keep the selection, as the program wrote: $(cat "$work/insert.err")"
[[ $(cat "$work/insert.out"; echo .) == "    MessageDlg('Le tiroir est resté ouvert.', mtWarning, [mbO"[Kk]"], 0);"$'\n.' ]] ||
  bad "Insérer gave: $(cat "$work/insert.out")"
drive escape DialogCrafter Escape
[ "$status" = 1 ] || bad "Escape: status $status, not 1"
[ "$(cat "$work/escape.out"; echo .)" = "$selection." ] || bad "Escape gave: $(cat "$work/escape.out")"
exit $fail
