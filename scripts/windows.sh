#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# DialogCrafter for Windows, made on Debian 12: installs what it needs,
# finds or builds Qt for Windows, cross-builds both programs, runs the tests
# under Wine and writes
#   build/windows/DialogCrafter-<version>-win64.zip    (portable: unzip and run)
#   build/windows/DialogCrafter-<version>-setup.exe    (installer, no admin rights)
# Qt for Windows comes from DC_QT_MINGW when it is set (its prefix, or a
# tarball of one, unpacked under build/), else from the cache,
# ~/.cache/dialogcrafter/qt-<version>-mingw64, else it is built there from
# Debian's source package (scripts/windows/build-qt.sh: 7 minutes with 8
# jobs, 22 with 2; DC_QT_JOBS sets them, all cores by default).
# DC_WINDOWS_TESTS=0 builds without testing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup-debian.sh --windows

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_version%%[+-]*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/dialogcrafter/qt-$qt_version-mingw64
if [ -n "${DC_QT_MINGW:-}" ]; then
  given=$(realpath "$DC_QT_MINGW")
  if [ -d "$given" ]; then
    prefix=$given
  elif [ -f "$given" ]; then
    # Unpacked once; again only when the tarball changes.
    unpacked=build/qt-mingw
    stamp="$(stat -c '%s %Y' "$given") $given"
    if [ "$(cat "$unpacked/.from" 2>/dev/null)" != "$stamp" ]; then
      echo "== unpacking $DC_QT_MINGW"
      rm -rf "$unpacked"
      mkdir -p "$unpacked"
      tar xJf "$given" -C "$unpacked"
      echo "$stamp" >"$unpacked/.from"
    fi
    prefix=$(find "$root/$unpacked" -mindepth 3 -maxdepth 3 -path '*/lib/cmake' -printf '%h\n' | head -n1)
    prefix=${prefix%/lib}
  else
    echo "DC_QT_MINGW=$DC_QT_MINGW is neither a Qt prefix nor a tarball of one" >&2
    exit 1
  fi
elif [ -d "$cache/lib/cmake/Qt6" ]; then
  prefix=$cache
else
  echo "== no Qt for Windows yet: building Qt $qt_version into $cache"
  bash scripts/windows/build-qt.sh "$cache"
  prefix=$cache
fi
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "no Qt 6 in $prefix" >&2; exit 1; }
echo "== Qt for Windows: $prefix"
# The windows preset reads it there.
mkdir -p build
ln -sfn "$prefix" build/qt-win

cmake --preset windows -DDC_WERROR=ON >/dev/null
cmake --build --preset windows
if [ "${DC_WINDOWS_TESTS:-1}" != 0 ]; then
  ctest --preset windows
fi
version=$(sed -n 's/^project(DialogCrafter VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for made in "build/windows/DialogCrafter-$version-win64.zip" \
  "build/windows/DialogCrafter-$version-setup.exe"; do
  [ -f "$made" ] || { echo "not made: $made" >&2; exit 1; }
  echo "== $made ($(du -h "$made" | cut -f1))"
done
