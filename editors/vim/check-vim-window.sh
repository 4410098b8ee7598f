#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# :DialogCrafter in Vim under a real X server (Xvfb), the window driven as a
# user drives it: a word added to the message, Construire (Alt+C), Insérer
# (Alt+I) in the source window, and the CR LF Windows-1252 unit's bytes
# checked once Vim has written it; then the window closed by Escape, which
# leaves the unit as it was.
#   check-vim-window.sh DIALOGCRAFTER DIALOGCRAFTER-GEN PLUGIN-DIR FIXTURES-DIR SCRATCH
set -euo pipefail
dialogcrafter=$1 gen=$2 plugin=$3 fixtures=$4 scratch=$5
for tool in vim Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: the window was not driven from Vim"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/home"
# A user without settings: the window's remembered choices (the compiler
# the source is for) are its defaults.
export HOME=$scratch/home LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS VIMINIT EXINIT MYVIMRC VIM VIMRUNTIME
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
PATH=$(dirname "$(realpath "$dialogcrafter")"):$PATH
fail=0
bad() { echo "$*"; fail=1; }

xvfb='' editor=''
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  [ -z "$editor" ] || kill "$editor" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(head -n1 "$scratch/display")
export DISPLAY

unit=$scratch/Comptes.pas
sed 's/$/\r/' "$fixtures/Comptes.pas" | iconv -f UTF-8 -t CP1252 >"$unit"
line=29

# Starts Vim on the unit, the cursor on line 5, running :29DialogCrafter,
# in the background; once the program has ended Vim writes the unit, the
# cursor's line and the messages into $1, undoes once and writes the unit
# again.
start_vim() {
  local out=$1
  mkdir -p "$out"
  cat >"$out/script.vim" <<EOF
set nomore
silent edit ++enc=cp1252 $unit
call cursor(5, 1)
let &undolevels = &undolevels
${line}DialogCrafter
call writefile([line('.')], '$out/cursor')
call writefile(split(execute('messages'), "\n"), '$out/messages')
silent write! $out/after
silent undo
silent write! $out/undone
qall!
EOF
  vim -es -N -i NONE -u NONE --cmd "set rtp^=$plugin" -c 'runtime plugin/dialogcrafter.vim' \
    -S "$out/script.vim" </dev/null >"$out/vim.log" 2>&1 &
  editor=$!
}

# shellcheck source=../../tests/support/window-named.sh
source "$(dirname "$0")/../../tests/support/window-named.sh"

# Waits for Vim to end (the program ended before it) and checks what it
# wrote: the cursor on line $3.
finish_vim() {
  local out=$1 what=$2 cursor=$3
  for _ in $(seq 600); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$editor" 2>/dev/null; then
    bad "$what: Vim still waits a minute later"
    return 1
  fi
  wait "$editor" || true
  editor=''
  [ -f "$out/after" ] || { bad "$what: Vim wrote nothing:"; cat "$out/vim.log"; return 1; }
  cmp -s "$out/undone" "$unit" ||
    { bad "$what: one undo does not give the unit back:"; diff -a "$unit" "$out/undone" | cat -A | head -20 || true; }
  [ "$(cat "$out/cursor")" = "$cursor" ] || bad "$what: the cursor is on line $(cat "$out/cursor"), not $cursor"
}

# Insérer: the call's message with a word added, the rest of the unit as it
# was. The window writes what dialogcrafter-gen read writes of the call so
# changed, in the unit's encoding and line ends.
out=$scratch/insert
start_vim "$out"
if main=$(window_named '^DialogCrafter$'); then
  # The message field, below its label at the top of the MessageDlg page:
  # clicked, then the word typed at the end of the text.
  xdotool mousemove --window "$main" 260 100 click 1
  xdotool key --clearmodifiers ctrl+End
  xdotool type --delay 20 ' Merci.'
  xdotool key --clearmodifiers alt+c
  if window_named '^Construction du message$' >/dev/null; then
    xdotool key --clearmodifiers alt+i
  else
    bad "Insérer: Alt+C shows no source window"
  fi
else
  bad "Insérer: :DialogCrafter shows no window:"
  cat "$out/vim.log"
fi
if finish_vim "$out" Insérer "$line"; then
  {
    head -n $((line - 1)) "$unit"
    sed -n "${line}p" "$unit" | sed 's/\r$//' | iconv -f CP1252 -t UTF-8 |
      sed "s/extérieur\.'/extérieur. Merci.'/" | "$gen" read | iconv -f UTF-8 -t CP1252 | sed 's/$/\r/'
    tail -n +$((line + 1)) "$unit"
  } >"$out/expected"
  grep -q 'Merci\.' "$out/expected" || bad "Insérer: the expected unit lacks the word typed"
  cmp -s "$out/after" "$out/expected" ||
    { bad "Insérer: the unit differs from the expected one:"; diff -a "$out/expected" "$out/after" | cat -A | head -20 || true; }
fi

# Escape in the main window: the unit as it was, and Vim says why.
out=$scratch/escape
start_vim "$out"
if window_named '^DialogCrafter$' >/dev/null; then
  xdotool key --clearmodifiers Escape
else
  bad "Escape: :DialogCrafter shows no window:"
  cat "$out/vim.log"
fi
if finish_vim "$out" Escape 5; then
  cmp -s "$out/after" "$unit" || { bad "Escape: the unit changed:"; diff -a "$unit" "$out/after" | cat -A | head -20 || true; }
  grep -qF 'DialogCrafter, lignes inchangées : fermé sans « Insérer »' "$out/messages" ||
    { bad "Escape: Vim does not say the window was closed:"; cat "$out/messages"; }
fi
exit $fail
