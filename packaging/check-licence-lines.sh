#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every file of ours names its licence in its first lines, so that a file
# copied out of the tree still says what it may be used under. The files are
# those git tracks, or outside a checkout those of the source tree; the ones
# that cannot hold a comment or state licences themselves are listed below.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
cd "$source_dir"
files=$(bash scripts/source-files.sh "$source_dir")

# Documentation, formats without comments, pictures, the fuzzers' inputs
# (kept byte for byte as they found a fault), and the texts that are
# licences or Debian's own formats.
exempt() {
  case $1 in
    *.md | *.json | *.png | *.gif | fuzz/corpus/* | LICENSE | packaging/debian/changelog | packaging/debian/copyright) return 0 ;;
  esac
  return 1
}

# The line as the file's language writes a comment.
line_for() {
  case $1 in
    *.cpp | *.h) echo '// SPDX-License-Identifier: MIT' ;;
    *.ui | *.svg | *.xml) echo '<!-- SPDX-License-Identifier: MIT --> (after the <?xml ...?> line, if any)' ;;
    *.1.in | *.1) echo '.\" SPDX-License-Identifier: MIT' ;;
    *) echo '# SPDX-License-Identifier: MIT (after the #! line, if any)' ;;
  esac
}

checked=0 lacking=0
while IFS= read -r file; do
  [ -n "$file" ] && [ -f "$file" ] || continue
  exempt "$file" && continue
  checked=$((checked + 1))
  if ! head -n 3 "$file" | grep -qE '(^|[^A-Za-z])SPDX-License-Identifier: MIT( |$)'; then
    echo "$file: no licence line in its first three lines; add $(line_for "$file")"
    lacking=$((lacking + 1))
  fi
done <<<"$files"
echo "$checked files checked, $lacking without their licence line"
[ "$checked" -gt 0 ] && [ "$lacking" -eq 0 ]
