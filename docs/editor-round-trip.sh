#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/editor-round-trip.png, the README's picture of the round trip
# from Vim: a call selected and :'<,'>DialogCrafter typed; the window open
# on it, the if..then..else form chosen and the source window shown by
# Construire; the unit once Insérer has put the result in place. Vim runs in
# an xterm on an Xvfb server, driven with xdotool as a user types and clicks.
#   editor-round-trip.sh [BUILD-DIR]    (default build/default)
# DC_KEEP=1 keeps the screens taken, in the temporary folder it names.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build/default}")
dialogcrafter=$build/ui/dialogcrafter gen=$build/cli/dialogcrafter-gen
picture=$repo/docs/editor-round-trip.png
for program in "$dialogcrafter" "$gen"; do
  [ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
done
for tool in Xvfb xdpyinfo xterm vim xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: no picture of the round trip" >&2; exit 1; }
done

work=$(mktemp -d)
[ -z "${DC_KEEP:-}" ] || echo "screens in $work"
xvfb='' term=''
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  [ -z "$term" ] || kill "$term" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  [ -n "${DC_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
die() {
  echo "editor-round-trip.sh: $*" >&2
  exit 1
}

# The same picture on every machine: no settings of the user's (the window
# shows its default choices), no scaling, a fixed screen.
mkdir -p "$work/home" "$work/config" "$work/unit"
export HOME=$work/home XDG_CONFIG_HOME=$work/config LANG=C.UTF-8 LC_ALL=C.UTF-8 SHELL=/bin/sh
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
unset XDG_DATA_HOME XDG_CONFIG_DIRS VIMINIT EXINIT MYVIMRC VIM VIMRUNTIME
# shellcheck source=bench/xvfb.sh
. "$repo/bench/xvfb.sh"

unit=$work/unit/Documents.pas
cat >"$unit" <<'EOF'
unit Documents;

interface

uses
  Dialogs;

procedure FermerDocument;

implementation

procedure FermerDocument;
begin
  MessageDlg('Enregistrer les modifications ?', mtConfirmation, [mbYes, mbNo], 0);
end;

end.
EOF
line=14
# What Insérer must leave: the call's line in the if..then..else form.
{
  head -n $((line - 1)) "$unit"
  sed -n "${line}p" "$unit" | "$gen" read --form if
  tail -n +$((line + 1)) "$unit"
} >"$work/expected.pas"

# A light selection that leaves the syntax colours readable.
cat >"$work/vimrc" <<EOF
set t_Co=256 background=light notitle noswapfile shortmess+=I
filetype on
syntax on
highlight Visual ctermbg=153 ctermfg=NONE cterm=NONE
let g:dialogcrafter_program = '$dialogcrafter'
EOF

# shellcheck source=../tests/support/window-named.sh
source "$(dirname "$0")/../tests/support/window-named.sh"
# The window, or the end of the script.
window_or_die() { window_named "$1" || die "no window named $1 shows"; }

# Waits until the screen stays the same for a moment (Vim and the window
# draw in their own time), then keeps it as $work/$1.png.
capture() {
  local previous='' current
  for _ in $(seq 100); do
    sleep 0.2
    current=$(import -window root rgb:- | md5sum)
    [ "$current" = "$previous" ] && break
    previous=$current
  done
  import -window root "$work/$1.png"
}

# The geometry of window $1: X Y WIDTH HEIGHT.
geometry() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}

# Wide enough for the if..then..else form's first line, high enough for the
# unit once it is in place.
xterm -geometry 106x23+0+0 -fa 'DejaVu Sans Mono' -fs 11 -bg white -fg black -b 6 \
  -xrm 'XTerm*cursorBlink: false' -xrm 'XTerm*scrollBar: false' -T Documents.pas \
  -e vim -N -i NONE -u NONE --cmd "set rtp^=$repo/editors/vim" --cmd "source $work/vimrc" \
  -c 'runtime plugin/dialogcrafter.vim' "$unit" &
term=$!
terminal=$(window_or_die '^Documents\.pas$')
read -r tx ty tw th < <(geometry "$terminal")

# 1. The call's line selected, the command typed.
xdotool type --delay 50 "${line}GV:DialogCrafter"
capture select

# 2. The window on the call: the if..then..else form clicked, Construire;
# the source window moved over the main window's lower right, below the
# choices made.
xdotool key Return
main=$(window_or_die '^DialogCrafter')
xdotool windowmove --sync "$main" 0 0
xdotool mousemove --window "$main" 440 302 click 1
# Out of the way: a pointer over a button lights it.
xdotool mousemove 1279 1023
xdotool key --clearmodifiers alt+c
source=$(window_or_die '^Construction du message$')
xdotool windowmove --sync "$source" 240 352
capture source
read -r mx my mw mh < <(geometry "$main")
read -r sx sy sw sh < <(geometry "$source")

# 3. Insérer: the window ends and Vim puts the result in place.
xdotool key --clearmodifiers alt+i
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^DialogCrafter' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool windowfocus --sync "$terminal"
capture result
# The picture shows what the buffer holds.
xdotool type --delay 20 ":w! $work/result.pas"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/result.pas" ] && break; sleep 0.1; done
cmp -s "$work/result.pas" "$work/expected.pas" ||
  die "Vim holds another text than the if..then..else form in place: $(diff "$work/expected.pas" "$work/result.pas" || true)"

# The three panels stacked, each under a line saying what the user does.
# Panel 2: the two windows alone, on a plain ground.
ox=$((mx < sx ? mx : sx)) oy=$((my < sy ? my : sy))
ux=$(((mx + mw > sx + sw ? mx + mw : sx + sw) - ox))
uy=$(((my + mh > sy + sh ? my + mh : sy + sh) - oy))
width=$((tw > ux ? tw : ux))
caption() {
  convert -background white -fill '#222222' -font DejaVu-Sans -pointsize 15 label:"$1" \
    -gravity west -extent "${width}x34" "$work/caption$2.png"
}
convert "$work/select.png" -crop "${tw}x${th}+${tx}+${ty}" +repage \
  -bordercolor '#9aa0a6' -border 1 "$work/panel1.png"
convert -size "${ux}x${uy}" xc:'#d5d9de' \
  \( "$work/source.png" -crop "${mw}x${mh}+${mx}+${my}" +repage \) \
  -geometry "+$((mx - ox))+$((my - oy))" -composite \
  \( "$work/source.png" -crop "${sw}x${sh}+${sx}+${sy}" +repage -bordercolor '#70757b' -border 1 \) \
  -geometry "+$((sx - ox - 1))+$((sy - oy - 1))" -composite \
  -bordercolor '#9aa0a6' -border 1 "$work/panel2.png"
convert "$work/result.png" -crop "${tw}x${th}+${tx}+${ty}" +repage \
  -bordercolor '#9aa0a6' -border 1 "$work/panel3.png"
caption "1. In Vim: the call's line selected (V), then :'<,'>DialogCrafter" 1
caption "2. The window opens on the call: If..then..else chosen, Construire (Alt+C), then Insérer (Alt+I)" 2
caption "3. Back in Vim: the if..then..else form in place of the call, indented as it was" 3
# A palette of 256 colours keeps the text sharp; no dates in the file, so
# that an unchanged picture makes no change to commit.
convert -background white -gravity west \
  "$work/caption1.png" "$work/panel1.png" "$work/caption2.png" "$work/panel2.png" \
  "$work/caption3.png" "$work/panel3.png" -append -bordercolor white -border 8 \
  -dither None -colors 256 -strip -define png:exclude-chunks=date,time "PNG8:$picture"
echo "$(realpath --relative-to="$repo" "$picture"): the round trip from Vim"
