#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The plugin in the real editor (vim or nvim, the first argument) on the
# fixture units, as LF UTF-8, CR LF Windows-1252 and a CR LF file with one LF
# line: the unit's bytes once written, the cursor's line, the message, and
# that one undo gives the unit back. Then installed into a scratch prefix:
# found where the editor looks by default, help included.
#   check-vim.sh EDITOR DIALOGCRAFTER DIALOGCRAFTER-GEN PLUGIN-DIR
#                FIXTURES-DIR INSTALL-SCRIPT SCRATCH
set -euo pipefail
editor=$1 dialogcrafter=$2 gen=$3 plugin=$4 fixtures=$5 install_script=$6 scratch=$7
command -v "$editor" >/dev/null || { echo "$editor is not installed: the plugin was not tried in it"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch/home"
# The editor as it starts for a user without settings of their own, in UTF-8
# and with no display: a window opened by mistake would wait forever.
export HOME=$scratch/home LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS VIMINIT EXINIT MYVIMRC VIM VIMRUNTIME
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The programs found by their default names, as once installed.
PATH=$(dirname "$(realpath "$dialogcrafter")"):$(dirname "$(realpath "$gen")"):$PATH
fail=0
bad() { echo "$*"; fail=1; }

# The units: as committed (LF, UTF-8), as a Delphi unit is saved (CR LF,
# Windows-1252), and CR LF but for one line, which the editor reads as LF
# lines ending in CR.
units=$scratch/units
mkdir -p "$units"
cp "$fixtures/Principal.pas" "$units/lf.pas"
sed 's/$/\r/' "$fixtures/Comptes.pas" | iconv -f UTF-8 -t CP1252 >"$units/dos1252.pas"
sed '1!s/$/\r/' "$fixtures/Comptes.pas" >"$units/mixed.pas"
# The Windows-1252 unit read as Latin-1 too, by a Vim whose 'encoding' is
# Latin-1 (which lacks the euro sign: its byte stays as it is).
cp "$units/dos1252.pas" "$units/dos-latin1.pas"
declare -A open_with=([lf]='' [dos1252]='++enc=cp1252' [mixed]='' [dos-latin1]='++enc=latin1')
declare -A encoding_of=([lf]=UTF-8 [dos1252]=CP1252 [mixed]=UTF-8 [dos-latin1]=CP1252)
declare -A format_of=([lf]=unix [dos1252]=dos [mixed]=unix [dos-latin1]=dos)

# Runs the Vim script $1 in the editor started with the remaining arguments
# (Vim: Ex mode, silent; Neovim: no interface; neither keeps a viminfo or
# shada file).
run_editor() {
  local script=$1
  shift
  local -a start
  if [ "$editor" = nvim ]; then
    start=(nvim --headless -i NONE "$@")
  else
    start=(vim -es -N -i NONE "$@")
  fi
  timeout 120 "${start[@]}" -S "$script" </dev/null >"$scratch/editor.log" 2>&1 ||
    [ $? -ne 124 ] || bad "$editor did not end within 120 s"
}
from_source=(-u NONE --cmd "set rtp^=$plugin" -c 'runtime plugin/dialogcrafter.vim')

# Writes the Vim script of one case: open the unit, put the cursor on line
# `before`, run `command`, then write the unit's bytes, the cursor's line and
# the messages, undo once and write the unit again.
script_for() {
  local unit=$1 before=$2 command=$3 out=$4
  cat <<EOF
set nomore
silent edit ${open_with[$unit]} $units/$unit.pas
call cursor($before, 1)
" What follows is a change of its own for undo.
let &undolevels = &undolevels
$command
call writefile([line('.')], '$out/cursor')
call writefile(split(execute('messages'), "\n"), '$out/messages')
silent write! $out/after
silent undo
silent write! $out/undone
qall!
EOF
}

# The unit as the plugin must leave it: lines first..last given to the
# program as the editor holds them (UTF-8, without the CR of a CR LF file),
# its answer in their place, every other byte as it was.
expected() {
  local unit=$1 first=$2 last=$3
  shift 3
  local file=$units/$unit.pas enc=${encoding_of[$unit]} dos=${format_of[$unit]}
  head -n $((first - 1)) "$file"
  sed -n "${first},${last}p" "$file" | if [ "$dos" = dos ]; then sed 's/\r$//'; else cat; fi |
    iconv -f "$enc" -t UTF-8 | "$@" | iconv -f UTF-8 -t "$enc" |
    if [ "$dos" = dos ]; then sed 's/$/\r/'; else cat; fi
  tail -n +$((last + 1)) "$file"
}

# name | unit | cursor before | "form F FIRST[,LAST]" (those lines replaced by
# read --form F's answer to them) or "same" | cursor after | what the message says | vim alone: an option set
# first | the command (its range's first line, else the cursor's line), last
# as it may hold "|" itself
gen_path="$scratch/un dossier/l'outil"
mkdir -p "$(dirname "$gen_path")"
ln -s "$(realpath "$gen")" "$gen_path"
quoted_gen_path=${gen_path//\'/\'\'}
mkdir -p "$HOME/bin"
ln -s "$(realpath "$gen")" "$HOME/bin/dialogcrafter-gen"
latin1='set encoding=latin1'
cases=(
  "if statement in a Lazarus unit|lf|1|form if 27|27|||27DialogCrafterForm if"
  "case statement in a CR LF Windows-1252 unit|dos1252|5|form case 29|29|||29DialogCrafterForm case"
  "a call over three lines written on one|dos1252|40|form standart 35,37|35|||35,37DialogCrafterForm standart"
  "lines that end in CR in a LF buffer|mixed|1|form if 29|29|||29DialogCrafterForm if"
  "a program path with a space and an apostrophe|lf|1|form if 27|27|||let g:dialogcrafter_gen_program = '$quoted_gen_path' | 27DialogCrafterForm if"
  "a program path in the home folder|lf|1|form case 27|27|||let g:dialogcrafter_gen_program = '~/bin/dialogcrafter-gen' | 27DialogCrafterForm case"
  "the range of a Visual selection|lf|3|form case 27,28|27|||execute \"normal! 27GVj\\<Esc>\" | '<,'>DialogCrafterForm case"
  "'encoding' latin1, converted both ways|dos-latin1|1|form standart 35,37|35||$latin1|35,37DialogCrafterForm standart"
  "a line with no call|lf|10|same|10|dialogcrafter-gen : ligne 25, colonne 1 : aucun appel MessageDlg ou Application.MessageBox||25DialogCrafterForm if"
  "a call inside the user's case statement|dos1252|36|same|36|ligne 35, colonne 10 : l'appel fait partie d'une instruction de votre code||35,37DialogCrafterForm if"
  "an unknown form|lf|27|same|27|valeur inconnue « switch » pour --form||27DialogCrafterForm switch"
  "the program missing|lf|27|same|27|programme « /nonexistent/dialogcrafter-gen » introuvable (réglez g:dialogcrafter_gen_program)||let g:dialogcrafter_gen_program = '/nonexistent/dialogcrafter-gen' | 27DialogCrafterForm if"
  "a buffer that cannot be modified|lf|27|same|27|le tampon n'est pas modifiable||setlocal nomodifiable | 27DialogCrafterForm if"
  "the window with no display|lf|2|same|2|aucun affichage où ouvrir la fenêtre||27DialogCrafter"
  "the window's program missing|lf|2|same|2|programme « dialogcrafter-absent » introuvable (réglez g:dialogcrafter_program)||let g:dialogcrafter_program = 'dialogcrafter-absent' | 27DialogCrafter"
)
n=0
for case in "${cases[@]}"; do
  IFS='|' read -r name unit before result after message option command <<<"$case"
  if [ -n "$option" ] && [ "$editor" = nvim ]; then
    continue # Neovim's 'encoding' is always UTF-8.
  fi
  n=$((n + 1))
  out=$scratch/case$n
  mkdir -p "$out"
  script_for "$unit" "$before" "$command" "$out" >"$out/script.vim"
  if [ -n "$option" ]; then
    run_editor "$out/script.vim" --cmd "$option" "${from_source[@]}"
  else
    run_editor "$out/script.vim" "${from_source[@]}"
  fi
  what="$editor, $name ($command)"
  [ -f "$out/after" ] || { bad "$what: the editor wrote nothing:"; cat "$scratch/editor.log"; continue; }
  if [ "$result" = same ]; then
    cp "$units/$unit.pas" "$out/expected"
  else
    read -r _ form range <<<"$result"
    expected "$unit" "${range%,*}" "${range#*,}" "$gen" read --form "$form" >"$out/expected"
    # The answer is not the lines given back.
    cmp -s "$out/expected" "$units/$unit.pas" && bad "$what: the program's answer is the unit itself"
  fi
  cmp -s "$out/after" "$out/expected" ||
    { bad "$what: the unit differs from the expected one:"; diff -a "$out/expected" "$out/after" | cat -A | head -20 || true; }
  cmp -s "$out/undone" "$units/$unit.pas" ||
    { bad "$what: one undo does not give the unit back:"; diff -a "$units/$unit.pas" "$out/undone" | cat -A | head -20 || true; }
  [ "$(cat "$out/cursor")" = "$after" ] || bad "$what: the cursor is on line $(cat "$out/cursor"), not $after"
  if [ -n "$message" ]; then
    if ! grep -qF -- "DialogCrafter, lignes inchangées : " "$out/messages" || ! grep -qF -- "$message" "$out/messages"; then
      bad "$what: the messages lack '$message':"
      cat "$out/messages"
    fi
  fi
done

# The three forms are completed, from the start of the word or a part.
out=$scratch/completion
mkdir -p "$out"
cat >"$out/script.vim" <<EOF
call writefile([join(sort(getcompletion('DialogCrafterForm ', 'cmdline'))),
      \\ join(getcompletion('DialogCrafterForm c', 'cmdline')),
      \\ join(getcompletion('DialogCrafterForm st', 'cmdline'))], '$out/got')
qall!
EOF
run_editor "$out/script.vim" "${from_source[@]}"
printf 'case if standart\ncase\nstandart\n' >"$out/want"
cmp -s "$out/got" "$out/want" || { bad "$editor: completion of :DialogCrafterForm:"; diff "$out/want" "$out/got" || true; }

# Installed: the files land under the prefix's folder that this editor
# reads by default under /usr, and from there the editor loads the plugin at
# start-up and finds its help, with only that folder moved to the prefix.
prefix=$scratch/prefix
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$install_script" >/dev/null
if [ "$editor" = nvim ]; then site=share/nvim/site; else site=share/vim/vimfiles; fi
pack=$site/pack/dist-bundle/start/dialogcrafter
for f in plugin/dialogcrafter.vim doc/dialogcrafter.txt doc/tags; do
  [ -s "$prefix/$pack/$f" ] || bad "$editor: not installed: $pack/$f"
done
out=$scratch/installed
mkdir -p "$out/doc"
# The tags the build writes are those :helptags writes.
cp "$plugin/doc/dialogcrafter.txt" "$out/doc/"
cat >"$out/script.vim" <<EOF
helptags $out/doc
qall!
EOF
run_editor "$out/script.vim" -u NONE
cmp -s "$out/doc/tags" "$prefix/$pack/doc/tags" ||
  { bad "$editor: the installed tags are not those of :helptags:"; diff "$out/doc/tags" "$prefix/$pack/doc/tags" || true; }
: >"$out/vimrc"
cat >"$out/script.vim" <<EOF
call writefile([&packpath], '$out/packpath')
qall!
EOF
run_editor "$out/script.vim" -u "$out/vimrc"
tr ',' '\n' <"$out/packpath" | grep -qxF "/usr/$site" ||
  bad "$editor: /usr/$site is not in the default 'packpath': $(cat "$out/packpath")"
cat >"$out/script.vim" <<EOF
call writefile([exists(':DialogCrafter'), exists(':DialogCrafterForm')], '$out/commands')
help :DialogCrafterForm
call writefile([expand('%:t'), getline('.')], '$out/help')
qall!
EOF
run_editor "$out/script.vim" -u "$out/vimrc" --cmd "let &packpath = substitute(&packpath, '/usr/$site', '$prefix/$site', '')"
printf '2\n2\n' | cmp -s - "$out/commands" || bad "$editor: the installed plugin's commands are not defined: $(cat "$out/commands" 2>&1)"
if ! grep -qx 'dialogcrafter.txt' "$out/help" 2>/dev/null || ! grep -qF '*:DialogCrafterForm*' "$out/help"; then
  bad "$editor: :help :DialogCrafterForm does not open the installed help:"
  cat "$out/help" "$scratch/editor.log" 2>&1 || true
fi

echo "$editor: $n cases"
exit $fail
