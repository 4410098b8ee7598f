#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for Windows (Core, Gui, Widgets, Test and the Windows platform
# plugin, as DLLs) from Debian's source package of the same Qt as the host
# tools, with MinGW-w64, and installs it into PREFIX:
#   scripts/windows/build-qt.sh PREFIX [WORK-DIR]
# Needs a deb-src entry for Debian's archive; one is added, beside the
# system's own entries, when none is there (as root, or through sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$1")
work=$(realpath -m "${2:-$prefix.work}")
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
upstream=${version%%-*}                                    # 6.4.2+dfsg
upstream=${upstream%%+*}                                   # 6.4.2
jobs=${DC_QT_JOBS:-$(nproc)}
started=$SECONDS

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
mkdir -p "$work"
cd "$work"

# Debian's own orig tarball: the source without the parts Debian leaves out.
tarball=(qt6-base_"${upstream}"*.orig.tar.xz)
if [ ! -f "${tarball[0]}" ]; then
  if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    echo "== adding a deb-src entry for Debian's archive"
    list=/etc/apt/sources.list.d/debian.sources
    [ -f "$list" ] || { echo "no $list to take the archive from" >&2; exit 1; }
    sed 's/^Types: deb$/Types: deb-src/' "$list" |
      "${sudo[@]}" tee /etc/apt/sources.list.d/dialogcrafter-deb-src.sources >/dev/null
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
  echo "== downloading Debian's source of Qt $version"
  apt-get source --download-only "qt6-base=$version" >/dev/null
  tarball=(qt6-base_"${upstream}"*.orig.tar.xz)
fi
source_dir=qtbase-everywhere-src-$upstream
if [ ! -d "$source_dir" ]; then
  echo "== unpacking ${tarball[0]}"
  tar xJf "${tarball[0]}"
fi

echo "== configuring Qt $upstream for Windows"
# tabletevent: the tarball lacks the tablet header the Windows plugin reads;
# with OpenGL off, dynamicgl must be off too or the plugin does not compile.
# The rest is what the program needs and no more; the libraries Qt bundles
# are built into it rather than looked for among the build machine's.
cmake -S "$source_dir" -B build-win -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DQT_MINGW_PREFIX="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix.new" -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF >configure.log 2>&1 ||
  { tail -n 40 configure.log; exit 1; }

echo "== building with $jobs jobs (the whole log: $work/build.log)"
# Ninja's "[done/total]" lines, one every 5 %, so that the progress shows
# without its thousands of lines.
set +e
cmake --build build-win --parallel "$jobs" 2>&1 | tee build.log |
  awk 'match($0, /^\[[0-9]+\/[0-9]+\]/) {
         split(substr($0, 2, RLENGTH - 2), n, "/"); p = int(100 * n[1] / n[2])
         if (p >= next_p) { printf "   %3d %%  (%d of %d steps)\n", p, n[1], n[2]; fflush(); next_p = p + 5 }
       }'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { tail -n 40 build.log; exit "$status"; }

rm -rf "$prefix.new"
cmake --install build-win >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
# Whole or not at all: a build stopped half-way leaves no prefix behind.
rm -rf "$prefix"
mv "$prefix.new" "$prefix"
echo "== Qt $upstream for Windows in $prefix, built in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
