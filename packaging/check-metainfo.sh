#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The software-centre metadata against the rest of the project: its
# screenshots are the README's pictures, its newest release is the version
# being built, with the change log's date, and its licence is the LICENSE's.
set -euo pipefail
metainfo=$1 readme=$2 version=$3 changelog=$4 license=$5
fail=0
bad() { echo "$*"; fail=1; }

shown=$(grep -o '](docs/[^)]*\.png)' "$readme" | sed 's|](docs/||; s|)$||' | sort -u)
listed=$(grep -o '<image type="source">[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||' | sort -u)
[ -n "$shown" ] || bad "the README shows no picture of docs/"
[ "$shown" = "$listed" ] || bad "the README shows: $(echo $shown); the screenshots are: $(echo $listed)"
docs=$(dirname "$readme")/docs
for picture in $listed; do
  [ -s "$docs/$picture" ] || bad "screenshot $picture is not in docs/"
done

release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | head -1)
date=$(sed -n 's/^ -- .*  //p' "$changelog" | head -1)
date=$(date -u -d "$date" +%F)
[ "$release" = "<release version=\"$version\" date=\"$date\"" ] ||
  bad "the newest release is $release, the change log's $version of $date"

grep -qx 'MIT License' "$license" || bad "LICENSE is not the MIT licence"
grep -qF '<project_license>MIT</project_license>' "$metainfo" || bad "no <project_license>MIT</project_license>"
exit $fail
