#!/bin/bash
# SPDX-License-Identifier: MIT
# The package in the Lazarus IDE itself, as a user has it: an IDE rebuilt
# with the package (from a copy of the system's Lazarus, in French, with a
# configuration folder of its own) on an X server of its own, the package
# lying in a copy of DialogCrafter's Windows folder whose program it finds,
# a unit with CR LF line ends opened, and the keys a user presses:
# - Ctrl+Alt+M with the cursor on the second line of a call over two lines
#   opens DialogCrafter's window on that statement; Alt+C, Alt+I insert it
#   and the saved unit has the call rewritten, its line ends kept; one
#   Ctrl+Z gives the unit back byte for byte;
# - the same with the statement's lines selected;
# - Ctrl+Alt+M then Escape in DialogCrafter's window changes nothing and the
#   IDE says so in a window of its own.
# Not run (77) without Xvfb, xdotool, lazbuild or the IDE's sources.
set -u
package=$1 dialogcrafter=$2 scratch=$3

for tool in Xvfb xdotool xdpyinfo lazbuild fpc; do
  command -v $tool >/dev/null || { echo "$tool is not installed: the package was not tried in the IDE"; exit 77; }
done
lazdir=${LAZARUSDIR:-}
if [ -z "$lazdir" ]; then
  for d in /usr/lib/lazarus/*/ /usr/share/lazarus/*/; do
    [ -f "$d/ide/lazarus.lpi" ] && { lazdir=${d%/}; break; }
  done
fi
if [ -z "$lazdir" ] || [ ! -f "$lazdir/ide/lazarus.lpi" ]; then
  echo "no Lazarus with the IDE's sources: the package was not tried in the IDE"
  exit 77
fi

failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() {
  echo "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
    import -window root "$scratch/failure.png" && echo "the screen: $scratch/failure.png"
  fi
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "window: $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  exit 1
}

rm -rf "$scratch"
# The package as DialogCrafter's Windows folder holds it, beside the program.
pkg=$scratch/DialogCrafter/editors/lazarus
mkdir -p "$scratch/home" "$pkg" "$scratch/project"
xvfb='' ide=''
cleanup() {
  [ -n "$ide" ] && kill "$ide" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# The IDE is built into the copy, so that nothing of the system's changes.
cp -a "$lazdir" "$scratch/lazarus"
cp "$package"/dialogcrafter_ide.lpk "$package"/dialogcrafter_ide.pas "$package"/dialogcrafterreg.pas \
  "$package"/dialogcraftertext.pas "$pkg/"
ln -s "$dialogcrafter" "$scratch/DialogCrafter/dialogcrafter"
lazbuild=(lazbuild --pcp="$scratch/config" --lazarusdir="$scratch/lazarus" --max-process-count=3)
"${lazbuild[@]}" --add-package-link "$pkg/dialogcrafter_ide.lpk" >"$scratch/link.log" 2>&1 ||
  { cat "$scratch/link.log"; die "lazbuild did not register the package"; }
start=$SECONDS
"${lazbuild[@]}" --add-package "$pkg/dialogcrafter_ide.lpk" --build-ide= >"$scratch/build-ide.log" 2>&1 ||
  { tail -30 "$scratch/build-ide.log"; die "the IDE did not build with the package"; }
echo "the IDE was rebuilt with the package in $((SECONDS - start)) s"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
DISPLAY=:$(head -n1 "$scratch/display")
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || die "Xvfb did not start"

# CR LF, as a unit written on Windows.
unit=$scratch/project/essai.pas
# shellcheck disable=SC2016  # Pascal's $ directives
printf '%s\r\n' 'unit Essai;' '' '{$mode objfpc}{$H+}' '' 'interface' '' 'uses' '  Dialogs;' '' \
  'procedure Demander;' '' 'implementation' '' 'procedure Demander;' 'begin' "  ShowMessage('Début');" \
  "  if MessageDlg('Voulez-vous enregistrer ?'," '       mtConfirmation, [mbYes, mbNo], 0) = mrYes then' \
  "    ShowMessage('Oui');" 'end;' '' 'end.' >"$unit"
cp "$unit" "$scratch/original.pas"
# shellcheck disable=SC2016
printf '%s\r\n' 'unit Essai;' '' '{$mode objfpc}{$H+}' '' 'interface' '' 'uses' '  Dialogs;' '' \
  'procedure Demander;' '' 'implementation' '' 'procedure Demander;' 'begin' "  ShowMessage('Début');" \
  "  if MessageDlg('Voulez-vous enregistrer ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then" \
  "    ShowMessage('Oui');" 'end;' '' 'end.' >"$scratch/inserted.pas"

# DC_SHOTS names a folder to take the screen into at each step, as PNG.
shot() {
  if [ -n "${DC_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$DC_SHOTS" && import -window root "$DC_SHOTS/lazarus-$1.png"
  fi
}
# The first window whose name matches, within $2 seconds.
wait_window() {
  local deadline=$((SECONDS + $2)) w
  while [ $SECONDS -lt $deadline ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
# The IDE's child running DialogCrafter, if any.
filter_pid() { ps --ppid "$ide" -o pid=,args= | awk '/--filter/ { print $1; exit }'; }
wait_filter_end() {
  for _ in $(seq 50); do [ -z "$(filter_pid)" ] && return 0; sleep 0.2; done
  return 1
}
# Saves the unit and waits for the file to hold what the editor shows.
save_unit() {
  local before
  before=$(stat -c %Y.%s "$unit" 2>/dev/null)
  xdotool windowfocus --sync "$editor" key ctrl+s
  for _ in $(seq 25); do [ "$(stat -c %Y.%s "$unit")" != "$before" ] && break; sleep 0.2; done
  sleep 0.5
}
goto_line() {
  xdotool windowfocus --sync "$editor" key ctrl+Home
  for _ in $(seq $(($1 - 1))); do xdotool key Down; done
}

# Its temporary files too (the instance's channel, left when it is killed).
mkdir -p "$scratch/tmp"
# No DIALOGCRAFTER: the package finds the program two folders above it,
# unless PATH has one, which the variable then overrides.
variable=()
command -v dialogcrafter >/dev/null && variable=(DIALOGCRAFTER="$dialogcrafter")
env -u DIALOGCRAFTER "${variable[@]}" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" TMPDIR="$scratch/tmp" \
  "$scratch/lazarus/lazarus" --pcp="$scratch/config" --language=fr --force-new-instance "$unit" >"$scratch/ide.log" 2>&1 &
ide=$!
# The first start asks to take the configuration lazbuild wrote, and shows
# the setup window when the system's fppkg has no RTL (Debian's).
editor=''
deadline=$((SECONDS + 90))
while [ $SECONDS -lt $deadline ]; do
  editor=$(xdotool search --onlyvisible --name "^Éditeur de source" 2>/dev/null | head -n1)
  [ -n "$editor" ] && break
  w=$(xdotool search --onlyvisible --name "^Rétrograder|^Mettre à niveau" 2>/dev/null | head -n1)
  [ -n "$w" ] && xdotool windowfocus --sync "$w" key Return
  w=$(xdotool search --onlyvisible --name "^Bienvenue dans l'EDI" 2>/dev/null | head -n1)
  if [ -n "$w" ]; then
    eval "$(xdotool getwindowgeometry --shell "$w")"
    # "Démarrer l'EDI", at its bottom right.
    xdotool mousemove --window "$w" $((WIDTH - 50)) $((HEIGHT - 20)) click 1
  fi
  kill -0 "$ide" 2>/dev/null || die "the IDE ended at start-up"
  sleep 0.5
done
[ -n "$editor" ] || die "the IDE's source editor did not open"
wait_window "^EDI Lazarus" 30 >/dev/null || die "the IDE's main window did not open"
sleep 2

# Runs DialogCrafter by its key and inserts what it composes on the
# statement it was given; $1 names the step's pictures.
insert_by_keys() {
  xdotool key ctrl+alt+m
  for _ in $(seq 50); do [ -n "$(filter_pid)" ] && break; sleep 0.2; done
  child=$(filter_pid)
  [ -n "$child" ] || die "Ctrl+Alt+M did not run dialogcrafter --filter"
  main=$(xdotool search --sync --onlyvisible --pid "$child" --name "^DialogCrafter" 2>/dev/null | head -n1)
  [ -n "$main" ] || die "DialogCrafter's window did not open"
  # DialogCrafter tells that the branch holds the user's code.
  w=$(wait_window "^Avertissement" 5) && { xdotool windowfocus --sync "$w" key Return; sleep 0.5; }
  shot "$1-window"
  xdotool windowfocus --sync "$main" key alt+c
  source_window=$(wait_window "^Construction du message" 15) || die "Alt+C did not open the generated source"
  sleep 0.5
  shot "$1-source"
  xdotool windowfocus --sync "$source_window" key alt+i
  wait_filter_end || die "Alt+I did not end DialogCrafter"
  sleep 1
  shot "$1-inserted"
  save_unit
}
undo_once() {
  xdotool windowfocus --sync "$editor" key ctrl+z
  save_unit
  cmp -s "$unit" "$scratch/original.pas" ||
    { bad "$1: one Ctrl+Z does not give the unit back:"; diff "$scratch/original.pas" "$unit" | cat -A | head -20; }
}

# No selection, the cursor on the second line of the call: the statement.
goto_line 18
insert_by_keys 1-cursor
cmp -s "$unit" "$scratch/inserted.pas" ||
  { bad "the statement at the cursor:"; diff "$scratch/inserted.pas" "$unit" | cat -A | head -20; }
undo_once "the statement at the cursor"

# The statement's three lines selected with their line end.
goto_line 17
xdotool key shift+Down shift+Down shift+Down
insert_by_keys 2-selection
cmp -s "$unit" "$scratch/inserted.pas" ||
  { bad "the selection:"; diff "$scratch/inserted.pas" "$unit" | cat -A | head -20; }
undo_once "the selection"

goto_line 16
xdotool key ctrl+alt+m
for _ in $(seq 50); do [ -n "$(filter_pid)" ] && break; sleep 0.2; done
child=$(filter_pid)
[ -n "$child" ] || die "Ctrl+Alt+M did not run dialogcrafter --filter a second time"
main=$(xdotool search --sync --onlyvisible --pid "$child" --name "^DialogCrafter" 2>/dev/null | head -n1)
[ -n "$main" ] || die "DialogCrafter's window did not open a second time"
sleep 1
xdotool windowfocus --sync "$main" key Escape
wait_filter_end || die "Escape did not end DialogCrafter"
# The IDE's message, titled DialogCrafter as well, once the program ended.
message=$(wait_window "^DialogCrafter$" 10) || bad "the IDE did not say that nothing changed"
sleep 0.5
shot 3-unchanged
[ -n "$message" ] && xdotool windowfocus --sync "$message" key Return
save_unit
cmp -s "$unit" "$scratch/original.pas" ||
  { bad "Escape in DialogCrafter changed the unit:"; diff "$scratch/original.pas" "$unit" | cat -A | head -20; }

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
# Passed: the copy of Lazarus and the IDE built in it are not kept.
cleanup
trap - EXIT
rm -rf "$scratch/lazarus"
echo "the package works in the Lazarus IDE"
