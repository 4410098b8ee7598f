#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the terminal sessions that the README's "From the command line"
# section shows ("    $ command" and what it prints) and checks that the
# program prints exactly that; then runs its shell scripts (```sh blocks) on
# a catalogue of hostile messages and checks the files they write; last, the
# option values it lists and the editor commands it shows.
set -euo pipefail
readme=$1 bindir=$(cd "$2" && pwd)
export PATH="$bindir:$PATH"
fail=0
sessions=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each block of lines indented by four blanks that opens with "$ ". As in
# Markdown, empty lines followed by more indented lines stay in the block
# (a case statement's output has some); a "$ " line after them opens the
# next session.
blocks=$(awk '
  /^## / { inside = ($0 == "## From the command line") }
  !inside { next }
  /^    \$ / { if (!open || blank) { open = 1; n++ } blank = 0; print n "\t" substr($0, 5); next }
  open && /^    / { for (; blank > 0; blank--) print n "\t"; print n "\t" substr($0, 5); next }
  open && /^$/ { blank++; next }
  { open = 0; blank = 0 }
' "$readme")
for n in $(cut -f1 <<<"$blocks" | sort -un); do
  sessions=$((sessions + 1))
  block=$(awk -F'\t' -v n="$n" '$1 == n { sub(/^[^\t]*\t/, ""); print }' <<<"$blocks")
  script=$(sed -n 's/^\$ //p' <<<"$block")
  expected=$(grep -v '^\$ ' <<<"$block" || true)
  # The CR of a Delphi source's CR LF is shown as a terminal shows it: not at all.
  got=$(cd "$scratch" && bash -c "$script" 2>&1 | sed 's/\r$//' || true)
  if [ "$got" != "$expected" ]; then
    echo "The README shows:"
    echo "$block"
    echo "but the commands print:"
    echo "$got"
    fail=1
  fi
done
[ "$sessions" -gt 0 ] || { echo "no terminal session found in the section"; fail=1; }
echo "$sessions sessions checked"

# The catalogue script, as typed, in a folder with nothing else but
# messages.txt: the examples its comment gives, and messages that start with
# a dash, hold apostrophes, blanks and accents.
scripts=$(awk '
  /^## / { inside = ($0 == "## From the command line") }
  !inside { next }
  /^```sh$/ { open = 1; n++; next }
  /^```$/ { open = 0; next }
  open { print n "\t" $0 }
' "$readme")
[ -n "$scripts" ] || { echo "no shell script found in the section"; fail=1; }
for n in $(cut -f1 <<<"$scripts" | sort -un); do
  script=$(awk -F'\t' -v n="$n" '$1 == n { sub(/^[^\t]*\t/, ""); print }' <<<"$scripts")
  folder=$scratch/script-$n
  mkdir -p "$folder"
  {
    sed -n 's/^#   \(.*|.*|.*\)$/\1/p' <<<"$script"
    printf '%s\n' "effacer|mtConfirmation|--Effacer l'été ?" 'blancs|mtInformation|  deux  blancs'
  } >"$folder/messages.txt"
  if ! out=$(cd "$folder" && bash -c "$script" 2>&1); then
    echo "The README's script fails:"
    echo "$script"
    echo "with:"
    echo "$out"
    fail=1
    continue
  fi
  while IFS='|' read -r name type text; do
    file=$folder/inc/$name.inc
    [ -f "$file" ] || { echo "the README's script does not write inc/$name.inc"; fail=1; continue; }
    # The message, whole, in the call's literal; the file as "Sauver" writes it.
    literal=${text//\'/\'\'}
    first=$(head -1 "$file" | iconv -f WINDOWS-1252 -t UTF-8)
    [[ $first == "IF MessageDlg('$literal', $type, [mbYes, mbNo], 0) = mrYES then begin"$'\r' ]] ||
      { echo "inc/$name.inc begins: $first"; fail=1; }
  done <"$folder/messages.txt"
done

# The values the section lists for an option (`--form standart|if|case`)
# are those the program takes, in its order, as its message for a value it
# does not know names them.
section=$(awk '/^## / { inside = ($0 == "## From the command line") } inside' "$readme")
lists=$(grep -o -- '`--[a-z-]* [^`| ]*|[^` ]*`' <<<"$section" | tr -d '`' || true)
[ -n "$lists" ] || { echo "no list of an option's values found in the section"; fail=1; }
while read -r option listed; do
  [ -n "$option" ] || continue
  taken=
  for command in dlg box; do
    out=$(dialogcrafter-gen "$command" "$option" zz-not-a-value x 2>&1 || true)
    if [[ $out == *"possibles : "* ]]; then
      taken=$(sed -n '1s/.*possibles : //p' <<<"$out" | sed 's/ ([^)]*)//g; s/, /|/g')
      break
    fi
  done
  [ "$listed" = "$taken" ] ||
    { echo "the README gives $option $listed, but the program takes ${taken:-no such values}"; fail=1; }
done <<<"$lists"

# The editors' commands it shows (":r !dialogcrafter-gen ...") run, on a
# line of message where the command reads its input, and read's on a line
# holding a call.
commands=$(sed -n 's/^    :[^!]*!\(dialogcrafter-gen .*\)$/\1/p' <<<"$section")
[ -n "$commands" ] || { echo "no editor command found in the section"; fail=1; }
while IFS= read -r command; do
  input='Une ligne' begins='^(MessageDlg|Application\.MessageBox)'
  if [[ $command == "dialogcrafter-gen read"* ]]; then
    input="  MessageDlg('Une ligne', mtWarning, [mbYes, mbNo], 0);"
    begins="^ *(IF |Case )?MessageDlg\\('Une ligne'"
  fi
  if ! out=$(cd "$scratch" && printf '%s\n' "$input" | bash -c "$command" 2>&1) ||
     ! [[ $out =~ $begins ]]; then
    echo "The README's editor command $command gives:"
    echo "$out"
    fail=1
  fi
done <<<"$commands"
exit $fail
