#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as users start it. Without a display: the help, the version and
# a mistake on the command line are answered, in French, before any window,
# and starting the window says in French that there is no display.
# Under a real X server (Xvfb, started here): the main window carries the
# application's icon and the window class its menu entry names, and Qt's own
# options still open the window.
set -euo pipefail
program=$1 desktop=$2
fail=0
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# arguments | exit status | what standard output holds | what standard error holds
cases=(
  "-h|0|Utilisation : dialogcrafter|"
  "--help|0|  -h, --help|"
  "--version|0|dialogcrafter (DialogCrafter) |"
  "--version --bogus|0|dialogcrafter (DialogCrafter) |"
  "-style Fusion --version|0|dialogcrafter (DialogCrafter) |"
  "-reverse -platform offscreen --help|0|Utilisation|"
  "--bogus|64||dialogcrafter : option inconnue « --bogus »"
  "--bogus --version|64||option inconnue « --bogus »"
  "-x|64||option inconnue « -x »"
  "--help=1|64||option inconnue « --help=1 »"
  "Unite.pas Autre.pas|64||argument inattendu « Autre.pas »"
  "-- -x Autre.pas|64||argument inattendu « Autre.pas »"
  "-platform|64||l'option « -platform » demande une valeur"
  "--filter Unite.pas|64||« --filter » lit la sélection sur l'entrée standard : argument inattendu « Unite.pas »"
  "--filter --edit U.pas --line 2|64||« --filter » et « --edit » ne vont pas ensemble"
  "--edit U.pas|64||l'option « --edit » demande « --line N »"
  "--edit U.pas --line 0|64||l'option « --line » demande un numéro (1 ou plus), pas « 0 »"
  "--edit U.pas --line 3 --column x|64||l'option « --column » demande un numéro (1 ou plus), pas « x »"
  "--edit U.pas --line 3 Autre.pas|64||« --edit » nomme le fichier : argument inattendu « Autre.pas »"
  "--line 3|64||l'option « --line » ne va qu'avec « --edit »"
  "--edit|64||l'option « --edit » demande une valeur"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments status out err <<<"$case"
  read -ra words <<<"$arguments"
  got=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "${words[@]}" \
    >"$scratch/out" 2>"$scratch/err" || got=$?
  what="dialogcrafter $arguments"
  [ "$got" = "$status" ] || { echo "$what: exit $got, not $status; it wrote:"; cat "$scratch/out" "$scratch/err"; fail=1; }
  if [ -n "$out" ]; then
    grep -qF -- "$out" "$scratch/out" || { echo "$what: standard output lacks '$out'"; fail=1; }
    [ ! -s "$scratch/err" ] || { echo "$what: wrote on standard error:"; cat "$scratch/err"; fail=1; }
  fi
  if [ -n "$err" ]; then
    grep -qF -- "$err" "$scratch/err" || { echo "$what: standard error lacks '$err':"; cat "$scratch/err"; fail=1; }
    grep -qF 'Utilisation : dialogcrafter' "$scratch/err" || { echo "$what: no usage on standard error"; fail=1; }
    [ ! -s "$scratch/out" ] || { echo "$what: wrote on standard output:"; cat "$scratch/out"; fail=1; }
  fi
done

# With no display to open the window on: a French reason and a status of
# its own, not Qt's abort and its advice to reinstall.
for display in "" ":$((60000 + RANDOM))"; do
  got=0
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$scratch/out" 2>"$scratch/err" || got=$?
    want="aucun affichage où ouvrir la fenêtre (ni DISPLAY ni WAYLAND_DISPLAY n'est défini)"
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" >"$scratch/out" 2>"$scratch/err" || got=$?
    want="la fenêtre ne peut s'ouvrir sur l'affichage « $display »"
  fi
  what="dialogcrafter with DISPLAY='$display'"
  [ "$got" = 69 ] || { echo "$what: exit $got, not 69; it wrote:"; cat "$scratch/out" "$scratch/err"; fail=1; }
  [ "$(cat "$scratch/err")" = "dialogcrafter : $want ; dialogcrafter-gen construit le source sans fenêtre." ] ||
    { echo "$what: standard error is not the one French reason:"; cat "$scratch/err"; fail=1; }
  [ ! -s "$scratch/out" ] || { echo "$what: wrote on standard output:"; cat "$scratch/out"; fail=1; }
done

if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb, xprop or xdotool is missing: the window was not looked at"
  [ $fail -eq 0 ] && exit 77
  exit $fail
fi
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit $((fail ? 1 : 77)); }
export DISPLAY=:$(head -1 "$scratch/display")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon.desktop" = "$(basename "$desktop")" ] || { echo "the menu entry's icon $icon is not named as the entry"; fail=1; }
for qt_options in "" "-style Fusion" "--reverse"; do
  read -ra words <<<"$qt_options"
  "$program" "${words[@]}" >"$scratch/run.log" 2>&1 &
  pid=$!
  window=
  # Up to 30 s: a loaded machine running the other tests beside this one.
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^DialogCrafter$' 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  what="dialogcrafter $qt_options"
  if [ -z "$window" ]; then
    echo "$what: no main window shows; it wrote:"; cat "$scratch/run.log"; fail=1
  else
    sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d 'Icon ()' | tr '\n' ' ' || true)
    for size in 16x16 32x32 64x64; do
      [[ " $sizes" == *" $size "* ]] || { echo "$what: the window's icons are '$sizes', without $size"; fail=1; }
    done
    class=$(xprop -id "$window" WM_CLASS || true)
    [[ $class == *"\"$wm_class\""* ]] || { echo "$what: $class, not the menu entry's $wm_class"; fail=1; }
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
exit $fail
