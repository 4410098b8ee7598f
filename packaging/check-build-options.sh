#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the tree as a user and as a packager would, and reads what the
# build would do: without a build type it is optimised; the hardening flags
# are there by default, give way to those a packager passes, and go with
# DC_HARDENING=OFF; a build without the tests makes no test, benchmark or
# picture-taking program, and its command line compiles without a warning.
set -euo pipefail
source_dir=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
fail=0
bad() { echo "$*"; fail=1; }

# configure NAME CMAKE-ARGUMENTS...: a tree of its own, Ninja, no tests.
configure() {
  local name=$1
  shift
  cmake -S "$source_dir" -B "$scratch/$name" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$scratch/$name.log" 2>&1 ||
    { cat "$scratch/$name.log"; exit 1; }
}
# The compiler's command for ui/main.cpp, and the linker's for the program.
compile_of() { grep -F '"command"' "$scratch/$1/compile_commands.json" | grep -F 'ui/main.cpp' | head -1; }
link_of() { ninja -C "$scratch/$1" -t commands ui/dialogcrafter | tail -1; }

configure plain
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$scratch/plain/CMakeCache.txt" ||
  bad "without a build type: $(grep '^CMAKE_BUILD_TYPE' "$scratch/plain/CMakeCache.txt")"
[[ $(compile_of plain) == *" -O3 "* ]] || bad "without a build type, not optimised: $(compile_of plain)"
[[ $(compile_of plain) == *"-D_FORTIFY_SOURCE=2"* ]] || bad "no _FORTIFY_SOURCE by default: $(compile_of plain)"
[[ $(link_of plain) == *"-z,relro"*"-z,now"* ]] || bad "no relro and now by default: $(link_of plain)"
built=$(ninja -C "$scratch/plain" -t targets all | cut -d: -f1)
extra=$(grep -E '^(tests|bench|docs|fuzz)/' <<<"$built" || true)
[ -z "$extra" ] || bad "a build without tests makes:" $extra
grep -qx 'ui/dialogcrafter' <<<"$built" && grep -qx 'cli/dialogcrafter-gen' <<<"$built" ||
  bad "a build without tests does not make both programs"
# What a user builds first compiles without a warning at that optimisation,
# where GCC sees more than at the tests' (the command line: no window needed).
ninja -C "$scratch/plain" cli/dialogcrafter-gen >"$scratch/plain-build.log" 2>&1 ||
  { cat "$scratch/plain-build.log"; exit 1; }
! grep -q 'warning:' "$scratch/plain-build.log" ||
  bad "the optimised build warns:" "$(grep -B2 -A4 'warning:' "$scratch/plain-build.log")"

# As Debian's tools configure: their own type and flags, which must hold.
configure packager -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-g -O2 -D_FORTIFY_SOURCE=3" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro -Wl,-z,lazy"
compile=$(compile_of packager) link=$(link_of packager)
[[ $compile == *"-D_FORTIFY_SOURCE=3"* && $compile != *"_FORTIFY_SOURCE=2"* &&
   $compile != *"-U_FORTIFY_SOURCE"* ]] || bad "the packager's fortify level is overridden: $compile"
[[ $compile != *" -O3 "* ]] || bad "the packager's build type is overridden: $compile"
[[ $link != *"-z,now"* ]] || bad "the packager's -z,lazy is overridden: $link"

configure bare -DDC_HARDENING=OFF
[[ $(compile_of bare) != *"_FORTIFY_SOURCE"* ]] || bad "DC_HARDENING=OFF still fortifies: $(compile_of bare)"
[[ $(link_of bare) != *"relro"* && $(link_of bare) != *"-z,now"* ]] ||
  bad "DC_HARDENING=OFF still links with relro or now: $(link_of bare)"
exit $fail
