#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dialogcrafter-region in Emacs under a real X server (Xvfb), the window
# driven as a user drives it: two buttons chosen in place of one, the
# if..then..else form, Construire (Alt+C), Insérer (Alt+I) in the source
# window; the Windows-1252 CR LF unit's bytes checked once Emacs has saved
# it, against what the program writes when given the call's text directly
# and driven the same way. Then Escape, which leaves the unit as it was.
#   check-emacs-window.sh DIALOGCRAFTER LISP-DIR FIXTURES XVFB-SCRIPT SCRATCH
# Exits 77 (skipped) where Emacs, Xvfb or xdotool is missing.
set -euo pipefail
program=$1 lisp=$2 fixtures=$3 xvfb_script=$4 work=$5
for tool in emacs Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: the window was not driven from Emacs"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# A user without settings, in a desktop session (its runtime folder set).
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
bad() { echo "$*"; fail=1; }

xvfb='' child=''
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
# shellcheck source=/dev/null
source "$xvfb_script"

unit=$work/Caisse.pas
cp "$fixtures/Caisse.pas" "$unit"
line=$(grep -na "MessageDlg('Cl" "$unit" | cut -d: -f1)

# Emacs in the background on the unit, the call's line marked; once the
# command has returned it writes the line point is on, the echo area's
# reason if any, and saves the unit into $1/after.
start_emacs() {
  local out=$1
  mkdir -p "$out"
  cat >"$out/run.el" <<EOF
(load "$lisp/dialogcrafter.el" nil t)
(setq dialogcrafter-program "$program")
(transient-mark-mode 1)
(let ((coding-system-for-read 'windows-1252)) (find-file "$unit"))
(goto-char (point-min))
(forward-line (1- $line))
(push-mark (point) t t)
(forward-line 1)
(condition-case failure (call-interactively #'dialogcrafter-region)
  (user-error (let ((coding-system-for-write 'utf-8))
                (write-region (cadr failure) nil "$out/reason"))))
(write-region (number-to-string (line-number-at-pos)) nil "$out/line")
(write-file "$out/after")
EOF
  emacs --batch -Q -l "$out/run.el" </dev/null >"$out/emacs.log" 2>&1 &
  child=$!
}

# The program given the call's text directly, as an editor sends it.
start_direct() {
  local out=$1
  mkdir -p "$out"
  sed -n "${line}p" "$unit" | sed 's/\r$//' | iconv -f WINDOWS-1252 -t UTF-8 >"$out/selection"
  "$program" --filter <"$out/selection" >"$out/stdout" 2>"$out/stderr" &
  child=$!
}

# Waits for the background process and says whether it ended within a minute.
finish() {
  for _ in $(seq 600); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$child" 2>/dev/null; then
    bad "$1: still running a minute later"
    return 1
  fi
  local status=0
  wait "$child" || status=$?
  child=''
  return $status
}

# shellcheck source=../../tests/support/window-named.sh
source "$(dirname "$0")/../../tests/support/window-named.sh"

# "Oui Non" among the buttons, then the if..then..else form that two
# buttons allow, both clicked where the fixed layout puts them; then
# Construire and Insérer from the keyboard.
drive_insert() {
  local main
  main=$(window_named '^DialogCrafter$') || { bad "$1: no DialogCrafter window"; return 1; }
  xdotool mousemove --window "$main" 229 224 click 1
  xdotool mousemove --window "$main" 436 302 click 1
  xdotool key --clearmodifiers alt+c
  window_named '^Construction du message$' >/dev/null || { bad "$1: Alt+C shows no source window"; return 1; }
  xdotool key --clearmodifiers alt+i
}

out=$work/direct
start_direct "$out"
drive_insert "the program alone" || true
status=0
finish "the program alone" || status=$?
[ "$status" = 0 ] || bad "the program alone ended with status $status: $(cat "$out/stderr")"
first=$(head -n1 "$out/stdout")
[ "$first" = "  IF MessageDlg('Clôture effectuée : 1 250,00 € en caisse.', mtInformation, [mbYes, mbNo], 0) = mrYES then begin" ] ||
  bad "the program alone wrote: $first"
{
  head -n $((line - 1)) "$unit"
  iconv -f UTF-8 -t WINDOWS-1252 "$out/stdout" | sed 's/$/\r/'
  tail -n +$((line + 1)) "$unit"
} >"$work/expected"

out=$work/insert
start_emacs "$out"
drive_insert "Emacs" || true
if finish "Emacs: Insérer"; then
  cmp -s "$out/after" "$work/expected" ||
    { bad "Emacs: Insérer: the unit differs from the expected one:"; diff -a "$work/expected" "$out/after" | cat -A | head -20 || true; }
  [ "$(cat "$out/line")" = "$line" ] || bad "Emacs: Insérer: point on line $(cat "$out/line"), not $line"
  [ ! -e "$out/reason" ] || bad "Emacs: Insérer: the echo area says: $(cat "$out/reason")"
else
  bad "Emacs failed:"; cat "$out/emacs.log"
fi

out=$work/escape
start_emacs "$out"
if window_named '^DialogCrafter$' >/dev/null; then
  xdotool key --clearmodifiers Escape
else
  bad "Escape: dialogcrafter-region shows no window"
fi
if finish "Emacs: Escape"; then
  cmp -s "$out/after" "$unit" || { bad "Escape: the unit changed:"; diff -a "$unit" "$out/after" | cat -A | head -20 || true; }
  grep -q 'statut 1' "$out/reason" 2>/dev/null || bad "Escape: the echo area says: $(cat "$out/reason" 2>/dev/null)"
else
  bad "Emacs failed:"; cat "$out/emacs.log"
fi
exit $fail
