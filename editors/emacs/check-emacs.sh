#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Byte-compiles dialogcrafter.el with warnings as errors, installs it with
# its site-start file into a scratch prefix, and runs dialogcrafter-tests.el
# in Emacs started as Debian's starts: site-start.d read, then the tests.
# The expected units are made here from the fixtures and the programs alone.
# Exits 77 (skipped) where Emacs is missing.
set -euo pipefail
program=$1 gen=$2 source=$3 build=$4 work=$5 cmake=$6
command -v emacs >/dev/null || { echo "emacs is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work/compile" "$work/units" "$work/expected"
fail=0
bad() { echo "$*"; fail=1; }

# No warning at all: a free variable or an unknown function is a fault.
cp "$source/dialogcrafter.el" "$work/compile/"
emacs --batch -Q --eval '(setq byte-compile-error-on-warn t)' \
  -f batch-byte-compile "$work/compile/dialogcrafter.el" || bad "dialogcrafter.el does not byte-compile cleanly"

# Installed as a package installs it, prefix /usr under DESTDIR: the two
# places Debian's Emacs reads without any setting of the user's.
root=$work/root
DESTDIR=$root "$cmake" --install "$build" --component emacs --prefix /usr >/dev/null
for f in usr/share/emacs/site-lisp/dialogcrafter.el etc/emacs/site-start.d/50dialogcrafter.el; do
  [ -s "$root/$f" ] || bad "not installed: /$f"
done
# The site-start file follows the prefix installed to, as GNUInstallDirs
# places the system configuration; nothing lands outside DESTDIR.
while read -r prefix site_start; do
  dest=$work/prefixes/${prefix//\//_}
  DESTDIR=$dest "$cmake" --install "$build" --component emacs --prefix "$prefix" >/dev/null
  [ -s "$dest$site_start" ] || bad "prefix $prefix: no $site_start"
  [ "$(find "$dest" -type f | wc -l)" = 2 ] || bad "prefix $prefix: $(find "$dest" -type f)"
done <<'EOF'
/ /etc/emacs/site-start.d/50dialogcrafter.el
/usr/local /usr/local/etc/emacs/site-start.d/50dialogcrafter.el
/opt/dialogcrafter /etc/opt/dialogcrafter/emacs/site-start.d/50dialogcrafter.el
EOF
# Those are the places this machine's Emacs reads: its load path, and the
# folder its Debian start-up runs.
if [ -e /usr/share/emacs/site-lisp/debian-startup.el ]; then
  emacs --batch --eval '(progn (princ (format "%s\n" (member "/usr/share/emacs/site-lisp" load-path)))
                               (princ (format "/etc/%s/site-start.d\n" debian-emacs-flavor)))' \
    >"$work/emacs-paths" 2>/dev/null
  [ "$(sed -n 2p "$work/emacs-paths")" = /etc/emacs/site-start.d ] ||
    bad "Emacs runs $(sed -n 2p "$work/emacs-paths"), not /etc/emacs/site-start.d"
  [ "$(sed -n 1p "$work/emacs-paths")" != nil ] || bad "/usr/share/emacs/site-lisp is not on Emacs's load path"
else
  bad "this Emacs has no Debian start-up (/usr/share/emacs/site-lisp/debian-startup.el)"
fi

# A package removed but not purged keeps the site-start file (a conffile)
# without the library: Emacs starts with no command that cannot load.
emacs --batch -Q -l /usr/share/emacs/site-lisp/debian-startup.el \
  --eval "(debian-run-directories \"$root/etc/emacs/site-start.d\")" \
  --eval "(kill-emacs (if (fboundp 'dialogcrafter-region) 1 0))" 2>/dev/null ||
  bad "without dialogcrafter.el, the site-start file still declares the commands"

# The expected units: the call's lines through dialogcrafter-gen as the
# program reads them (UTF-8, line ends kept), in the unit's coding.
fermeture=$(grep -n "MessageDlg('Le document" "$source/fixtures/Fermeture.pas" | cut -d: -f1)
fermeture_call="$fermeture $((fermeture + 1))"
caisse_call=$(grep -na "MessageDlg('Cl" "$source/fixtures/Caisse.pas" | cut -d: -f1)
expect() { # unit coding first last form output
  local unit=$source/fixtures/$1
  {
    head -n $(($3 - 1)) "$unit"
    sed -n "$3,$4p" "$unit" | iconv -f "$2" -t UTF-8 | "$gen" read --form "$5" | iconv -f UTF-8 -t "$2"
    tail -n +$(($4 + 1)) "$unit"
  } >"$work/expected/$6"
  cmp -s "$unit" "$work/expected/$6" && bad "the expected $6 is the fixture itself"
  return 0
}
expect Fermeture.pas UTF-8 "$fermeture" $((fermeture + 1)) case Fermeture-case.pas
expect Caisse.pas WINDOWS-1252 "$caisse_call" "$caisse_call" if Caisse-if.pas
grep -q "^    Case MessageDlg('Le document n''a pas été enregistré" "$work/expected/Fermeture-case.pas" ||
  bad "unexpected Fermeture-case.pas"
# Windows-1252's euro sign (0x80), CR LF on every line.
grep -qa $'IF MessageDlg(\'Cl\xf4ture effectu\xe9e : 1 250,00 \x80 en caisse.\'' "$work/expected/Caisse-if.pas" ||
  bad "unexpected Caisse-if.pas"
[ "$(grep -c $'\r$' "$work/expected/Caisse-if.pas")" = "$(wc -l <"$work/expected/Caisse-if.pas")" ] ||
  bad "Caisse-if.pas has lines without CR LF"

# What the window program says, trimmed, when it finds no display.
reason=$(printf 'x\n' | env -u DISPLAY -u WAYLAND_DISPLAY "$program" --filter 2>&1 >/dev/null || true)
[ -n "$reason" ] || bad "dialogcrafter --filter says nothing when it finds no display"

# Emacs as Debian starts it, but with the scratch install in place of
# /usr/share/emacs/site-lisp and /etc/emacs/site-start.d.
lispdir=$root/usr/share/emacs/site-lisp
export DC_PROGRAM=$program DC_GEN=$gen DC_FIXTURES=$source/fixtures DC_WORK=$work/units \
  DC_EXPECTED=$work/expected DC_LISPDIR=$lispdir \
  DC_FERMETURE_CALL=$fermeture_call DC_CAISSE_CALL=$caisse_call DC_NO_DISPLAY_REASON=$reason
env -u DISPLAY -u WAYLAND_DISPLAY emacs --batch -Q \
  --eval "(push \"$lispdir\" load-path)" \
  -l /usr/share/emacs/site-lisp/debian-startup.el \
  --eval "(debian-run-directories \"$root/etc/emacs/site-start.d\")" \
  -l "$source/dialogcrafter-tests.el" -f ert-run-tests-batch-and-exit || bad "the Emacs tests failed"
exit $fail
