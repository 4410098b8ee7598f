#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ARCHITECTURE.md leads to every file: each file of the tree is named there,
# between backquotes, by its path, by its path without the extension (a unit:
# `platform/CodePage` names CodePage.h and CodePage.cpp) or by a pattern
# (`*` for any part, `{h,cpp}` for either); and every path it names of the
# tree's folders is still there, so that a file renamed or removed cannot
# stay on the map. A placeholder (`tests/test_<unit>.cpp`) must match a file
# but names none: it stands for the kind, not for each file.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
map=$source_dir/ARCHITECTURE.md
shopt -s extglob
files=$(bash "$(dirname "$0")/../scripts/source-files.sh" "$source_dir")
[ -n "$files" ] || { echo "no file found in $source_dir"; exit 1; }
# The tree's top folders and its root files: a word of the map that starts
# with one of them is a path.
folders=$(sed -n 's|/.*||p' <<<"$files" | sort -u)
roots=$(grep -v / <<<"$files")

# The words between backquotes that are paths of the tree.
names=()
while IFS= read -r word; do
  top=${word%%/*}
  if { [[ $word == */* ]] && grep -qxF -- "$top" <<<"$folders"; } ||
     grep -qxF -- "$word" <<<"$roots"; then
    names+=("$word")
  fi
done < <(grep -o '`[^`]*`' "$map" | tr -d '`' | tr ' ' '\n' | sed 's/[,;:.)]*$//' | sort -u)
[ "${#names[@]}" -gt 0 ] || { echo "ARCHITECTURE.md names no path"; exit 1; }

# A name as a shell pattern: <part> and * stand for anything, {a,b} for a or b.
pattern_of() {
  local p=$1
  p=$(sed -E 's/<[^>]*>/*/g' <<<"$p")
  while [[ $p =~ \{([^{}]*)\} ]]; do
    p=${p/"${BASH_REMATCH[0]}"/@(${BASH_REMATCH[1]//,/|})}
  done
  printf '%s' "$p"
}

patterns=()
for name in "${names[@]}"; do patterns+=("$(pattern_of "$name")"); done

fail=0 named=0
declare -A used
while IFS= read -r file; do
  found=0
  for i in "${!patterns[@]}"; do
    p=${patterns[$i]}
    # shellcheck disable=SC2053  # the name is a pattern
    if [[ $file == $p || ${file%.*} == $p ]]; then
      used[$i]=1
      [[ ${names[$i]} == *"<"* ]] || found=1
    elif [[ $file == "${p%/}/"* ]]; then
      used[$i]=1  # a folder: it does not name its files
    fi
  done
  if [ "$found" = 1 ]; then
    named=$((named + 1))
  else
    echo "$file: not named in ARCHITECTURE.md"
    fail=1
  fi
done <<<"$files"
for i in "${!names[@]}"; do
  [ -n "${used[$i]:-}" ] || { echo "ARCHITECTURE.md names ${names[$i]}, which the tree does not hold"; fail=1; }
done
echo "$named of $(wc -l <<<"$files") files named by ${#names[@]} names of the map"
exit $fail
