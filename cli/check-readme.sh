#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the terminal sessions that the README's "From the command line"
# section shows ("    $ command" and what it prints) and checks that the
# program prints exactly that.
set -euo pipefail
readme=$1 bindir=$(cd "$2" && pwd)
export PATH="$bindir:$PATH"
fail=0
sessions=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each block of lines indented by four blanks that opens with "$ ".
blocks=$(awk '
  /^## / { inside = ($0 == "## From the command line") }
  !inside { next }
  /^    \$ / { if (!open) { open = 1; n++ } print n "\t" substr($0, 5); next }
  open && /^    / { print n "\t" substr($0, 5); next }
  { open = 0 }
' "$readme")
for n in $(cut -f1 <<<"$blocks" | sort -un); do
  sessions=$((sessions + 1))
  block=$(awk -F'\t' -v n="$n" '$1 == n { sub(/^[^\t]*\t/, ""); print }' <<<"$blocks")
  script=$(sed -n 's/^\$ //p' <<<"$block")
  expected=$(grep -v '^\$ ' <<<"$block" || true)
  got=$(cd "$scratch" && bash -c "$script" 2>&1 || true)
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
exit $fail
