#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of dialogcrafter-gen against the program itself: every
# option its usage names is completed, every completed option and value is
# accepted, and the values are exactly those its error messages list. The
# manual page names every option of the help.
set -euo pipefail
gen=$1 completion=$2 manual=$3
source "$completion"
fail=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What the completion offers for a command line whose last word is being typed.
complete_line() {
  COMP_WORDS=(dialogcrafter-gen "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _dialogcrafter_gen
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

# The command run with one option: dlg and box with a line of message, read
# with a call on standard input.
run_command() {
  if [[ $1 == read ]]; then
    "$gen" "$@" <<<"MessageDlg('x', mtWarning, [mbYes, mbNo, mbCancel], 0);"
  else
    "$gen" "$@" x
  fi
}

# The values the program names in its message for a value it does not know.
listed_values() {
  local out
  out=$("$gen" "$1" "$2" 'zz-not-a-value' x 2>&1 >/dev/null || true)
  out=${out#*possibles : }
  out=${out%%$'\n'*}
  # "[mbYes, mbNo]" is written mbYes,mbNo on the command line.
  echo "$out" | sed 's/ (ou standard)//; s/\], \[/\n/g; s/^\[//; s/\]$//' |
    if [[ $out == \[* ]]; then tr -d ' '; else sed 's/, /\n/g'; fi | sort
}

# Before a command: the commands, or the options that stand alone; nothing
# of a command's options or values.
commands=$(complete_line '' | tr '\n' ' ')
[ "$commands" = "box dlg read " ] || { echo "commands completed: $commands"; fail=1; }
alone=$(complete_line - | tr '\n' ' ')
[ "$alone" = "--help --version " ] || { echo "before a command, - completes: $alone"; fail=1; }
for line in "--form|" "--type|mt" "zz|-" "--help|" "--type|mtError|-"; do
  IFS='|' read -ra words <<<"$line"
  [[ $line == *"|" ]] && words+=('')
  got=$(complete_line "${words[@]}" | tr '\n' ' ')
  [ "$got" = " " ] || { echo "before a command, '${words[*]}' completes: $got"; fail=1; }
done

for command in dlg box read; do
  options=$(complete_line "$command" -)
  # The usage lines of the command, in the help.
  usage=$("$gen" --help | awk -v start="  dialogcrafter-gen $command " '
            index($0, start) == 1 { on = 1; print; next }
            on && /^ {10,}\[/ { print; next }
            { on = 0 }' | grep -o -- ' \[\?-[-a-z]*' | tr -d ' [' | sort -u)
  [ -n "$usage" ] || { echo "no usage line for $command in the help"; fail=1; }
  for option in $usage; do
    grep -qx -- "$option" <<<"$options" || { echo "$command: $option is not completed"; fail=1; }
  done
  for option in $options; do
    case $option in
      --help | --version | --options) args=("$option") ;;
      -o | --output) args=("$option" "$scratch/out.txt") ;;
      --title) args=("$option" Titre) ;;
      --help-context) args=("$option" 12) ;;
      *)
        values=$(complete_line "$command" "$option" '')
        [ -n "$values" ] || { echo "$command $option: no value completed"; fail=1; continue; }
        expected=$(listed_values "$command" "$option")
        [ "$values" = "$expected" ] || {
          echo "$command $option completes:" $values "but the program lists:" $expected
          fail=1
        }
        for value in $values; do
          extra=()
          [ "$option" = --default ] && extra=(--buttons MB_ABORTRETRYIGNORE)
          run_command "$command" "${extra[@]}" "$option" "$value" >/dev/null ||
            { echo "$command $option $value is refused"; fail=1; }
          # The same through "--option=", where "=" is a word of its own.
          got=$(complete_line "$command" "$option" = "${value:0:2}")
          grep -qx -- "$value" <<<"$got" || { echo "$command $option=${value:0:2} does not complete $value"; fail=1; }
        done
        continue
        ;;
    esac
    run_command "$command" "${args[@]}" >/dev/null || { echo "$command ${args[*]} is refused"; fail=1; }
  done
done

# read takes none of dlg's and box's choices: nothing completes after them.
for option in --type --buttons --icon --default; do
  got=$(complete_line read "$option" '' | tr '\n' ' ')
  [ "$got" = " " ] || { echo "read $option completes: $got"; fail=1; }
done

# Values in any case, as the program takes them.
for line in "dlg|--type|mterr|mtError" "box|--buttons|mb_yesn|MB_YESNO MB_YESNOCANCEL" \
            "box|--icon|MB_ICONq|MB_ICONQUESTION" "dlg|--form|CA|case" "dlg|--buttons|MBYES,mbno|mbYes,mbNo mbYes,mbNo,mbCancel"; do
  IFS='|' read -r command option typed expected <<<"$line"
  got=$(complete_line "$command" "$option" "$typed" | tr '\n' ' ')
  [ "$got" = "$expected " ] || { echo "$command $option $typed completes '$got', not '$expected'"; fail=1; }
done

# Files after -o, a name with blanks as one word.
touch "$scratch/Unite.pas" "$scratch/Mon unité.pas" "$scratch/Mon autre unité.pas"
got=$(complete_line dlg -o "$scratch/Un")
[ "$got" = "$scratch/Unite.pas" ] || { echo "-o completes '$got'"; fail=1; }
got=$(complete_line box --output "$scratch/Mon u")
[ "$got" = "$scratch/Mon unité.pas" ] || { echo "--output completes '$got'"; fail=1; }
[ "$(complete_line dlg -o "$scratch/Mon" | wc -l)" -eq 2 ] || { echo "-o completes:" $(complete_line dlg -o "$scratch/Mon"); fail=1; }

# Every option of the help is in the manual page.
page=$(mandoc -T ascii "$manual" | sed 's/.\x08//g')
for option in $("$gen" --help | grep -o -- '--[a-z][-a-z]*' | sort -u) -o -h; do
  grep -q -- "$option" <<<"$page" || { echo "the manual page does not name $option"; fail=1; }
done

# Each option's values and default in the manual page are the help's, which
# come from the model's tables and initial calls: its choices in order, the
# one marked "(par défaut)", the default title. Both are read as one
# paragraph per option, after the name of its section.
paragraphs() {  # the help's or the page's text: "section|option|words"
  awk -v indent="$1" '
    function flush() { if (on) print section "|" option "|" text; on = 0; text = "" }
    /^(Options|OPTIONS) / { flush(); n = split($0, w, " "); s = w[n] == ":" ? w[n - 1] : w[n]
                            section = tolower(s); next }
    $0 ~ "^" indent "-" { flush(); on = 1; option = $1; sub(/,$/, "", option)
                          text = $0; sub("^" indent "[^ ]+( [A-Z]+)? *", "", text); next }
    /^ *$/ || /^[^ ]/ { flush(); next }
    on { line = $0; sub(/^ */, "", line); text = text == "" ? line : text " " line }
    END { flush() }'
}
# No-break spaces, as the page sets them round « », are spaces here.
unwrapped_page=$(mandoc -T utf8 "$manual" | sed 's/.\x08//g; s/\xC2\xA0/ /g')
help_options=$("$gen" --help | paragraphs "  " | grep -E '^(dlg|box|communes)\|')
page_options=$(paragraphs "       " <<<"$unwrapped_page" | grep -E '^(dlg|box|communes)\|')
while IFS='|' read -r section option text; do
  described=$(grep -F -- "$section|$option|" <<<"$page_options" | head -n 1 | cut -d'|' -f3- || true)
  [ -n "$described" ] || { echo "the manual page has no $option under $section"; fail=1; continue; }
  default=$(grep -o -- '[^ ]* (par défaut' <<<"$text" | head -n 1 || true)
  if [ -n "$default" ] && [ "$option" != --title ] && ! grep -qF -- "$default" <<<"$described"; then
    echo "$section $option: the help says '$default)', the manual page does not"; fail=1
  fi
  title=$(grep -o -- '« [^»]* »' <<<"$text" | head -n 1 || true)
  if [ "$option" = --title ] && ! grep -qF -- "par défaut $title" <<<"$described"; then
    echo "the help's default title is $title, not the manual page's"; fail=1
  fi
  case $option in --type | --icon | --buttons | --default | --form | --encoding | --target)
    for value in $(listed_values "${section/communes/dlg}" "$option"); do
      grep -qE -- "(^|[ (])$value([ ,;.)]|$)" <<<"$described" ||
        { echo "$section $option: the manual page does not name $value"; fail=1; }
    done ;;
  esac
done <<<"$help_options"

# The manual's shell examples run as typed, and a message of two lines given
# on two lines of printf is two lines of message.
examples=$(sed -n '/^EXEMPLES/,/^[A-Z]/p' <<<"$page" | sed 's/^       //' |
           awk '/^(printf|dialogcrafter-gen) / { n++ } n && /^ *$/ { n += 0; on = 0 }
                /^(printf|dialogcrafter-gen) / { on = 1 } on { print n "\t" $0 }')
[ -n "$examples" ] || { echo "no shell example in the manual page"; fail=1; }
gendir=$(cd "$(dirname "$gen")" && pwd)
for n in $(cut -f1 <<<"$examples" | sort -un); do
  example=$(awk -F'\t' -v n="$n" '$1 == n { sub(/^[^\t]*\t/, ""); print }' <<<"$examples")
  folder=$scratch/example-$n
  mkdir -p "$folder"
  out=$(cd "$folder" && PATH="$gendir:$PATH" bash -c "$example" 2>&1) ||
    { echo "the manual's example fails:"; echo "$example"; echo "$out"; fail=1; continue; }
  if [[ $example == printf* && $example == *" -o "* ]]; then
    file=$(grep -o -- '-o [^ ]*' <<<"$example" | cut -c4-)
    joins=$(head -1 "$folder/$file" | grep -o "'+#13+'" | wc -l)
    [ "$joins" -eq 1 ] || { echo "the manual's two-line example gives $((joins + 1)) lines:"; echo "$example"; fail=1; }
  fi
done
exit $fail
