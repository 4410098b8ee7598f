#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows command-line program under Wine with its output, standard
# output and error merged, turned from CR LF into LF, so that it compares
# with what the program prints on Linux. A line that does not end in CR LF
# is marked "[no CR LF]", so that the comparison shows it. The program's exit
# status is kept.
#   scripts/windows/crlf-command.sh BUILD-DIR PROGRAM.exe [ARGUMENT...]
set -uo pipefail
build=$1
shift
# No trailing line end: the last line is checked all the same.
bash "$(dirname "$0")/wine-run.sh" "$build" "$@" 2>&1 |
  LC_ALL=C awk 'BEGIN { RS = "\n" } {
      if (sub(/\r$/, "")) print; else if (RT == "\n") print $0 "[no CR LF]"; else printf "%s[no CR LF]", $0
    }'
exit "${PIPESTATUS[0]}"
