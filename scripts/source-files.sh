#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files of the source tree given, one a line, relative to it: those git
# tracks, or outside a checkout every file but the build folders'.
set -euo pipefail
cd "$1"
if git rev-parse --show-toplevel >/dev/null 2>&1 &&
   [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
  git ls-files
else
  find . \( -name .git -o -path './build*' \) -prune -o -type f -print | sed 's|^\./||' | sort
fi
