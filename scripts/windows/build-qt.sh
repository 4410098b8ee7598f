#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for Windows (Core, Gui, Widgets, Test, Concurrent, Xml and
# PrintSupport as DLLs, the windows, offscreen, minimal and direct2d platform
# plugins, the Windows styles) from Debian's source package of the same Qt as
# the host tools, with MinGW-w64, and installs it into PREFIX:
#   scripts/windows/build-qt.sh PREFIX [WORK-DIR]
# WORK-DIR (PREFIX.work by default, removed once Qt is installed) holds the
# source and the build; DC_QT_JOBS sets the parallel jobs (all cores else).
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
    # The system's own entries, as deb-src: deb822 in debian.sources (as
    # containers have it), or one-line in sources.list (as the installer
    # writes it; a CD-ROM has no sources).
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo[@]}" tee /etc/apt/sources.list.d/dialogcrafter-deb-src.sources >/dev/null
    elif grep -qE '^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?(https?|ftp)://' /etc/apt/sources.list 2>/dev/null; then
      sed -nE 's/^deb([[:space:]]+(\[[^]]*\][[:space:]]+)?(https?|ftp):\/\/)/deb-src\1/p' /etc/apt/sources.list |
        "${sudo[@]}" tee /etc/apt/sources.list.d/dialogcrafter-deb-src.list >/dev/null
    else
      echo "no Debian archive in /etc/apt to take its sources from: add a deb-src entry for bookworm" >&2
      exit 1
    fi
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
  echo "== downloading Debian's source of Qt $version"
  # As root, apt would try to download as _apt into a folder it cannot write.
  apt_source=(apt-get source --download-only)
  [ "$(id -u)" -ne 0 ] || apt_source+=(-o APT::Sandbox::User=root)
  # Only the original tarball is used, the same for every Debian revision of
  # this Qt: the newest one serves when the archive no longer has this one.
  "${apt_source[@]}" "qt6-base=$version" >/dev/null ||
    "${apt_source[@]}" qt6-base >/dev/null
  tarball=(qt6-base_"${upstream}"*.orig.tar.xz)
  [ -f "${tarball[0]}" ] || { echo "Debian's archive has no source of Qt $upstream" >&2; exit 1; }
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
# The source and the build tree (1.7 GB) go once Qt is installed; a build
# that stopped keeps them, and starts again where it was.
[ -n "${2:-}" ] || { cd / && rm -rf "$work"; }
echo "== Qt $upstream for Windows in $prefix, built in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
