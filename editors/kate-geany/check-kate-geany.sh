#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads Kate's external tool with KConfig (kreadconfig5) and Geany's command
# with GKeyFile (read_geany_commands), as each editor reads them; checks
# that each runs dialogcrafter --filter on the selection and puts the output
# in its place. Exits 77 (skipped) where kreadconfig5 is missing.
set -euo pipefail
program=$1 reader=$2 source=$3 work=$4
command -v kreadconfig5 >/dev/null || { echo "kreadconfig5 is not installed (libkf5config-bin)"; exit 77; }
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

exit $fail
