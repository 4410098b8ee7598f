#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test: once as a normal
# build, once under the address and undefined-behaviour sanitizers, and each
# fuzzer (the generator's, the command line's, the reader's) on its corpus and
# from a fixed seed; and the Windows build, its tests under Wine (below). Each
# stage prints one line; its whole output goes to build/logs/<stage>.log, and the
# end of it is printed if it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
logs=build/logs
mkdir -p "$logs"
started=$SECONDS

# stage NAME SUMMARY-COMMAND COMMAND...: runs COMMAND with its output in the
# stage's log; on success prints the stage's line, with what SUMMARY-COMMAND
# reads from the log, else the end of the log, and stops.
stage() {
  local name=$1 summary=$2 log="$logs/$1.log" begin=$SECONDS
  shift 2
  if ! "$@" >"$log" 2>&1; then
    echo "== $name: FAILED after $((SECONDS - begin)) s; the end of $log:"
    tail -n 60 "$log"
    exit 1
  fi
  echo "== $name: $($summary "$log") in $((SECONDS - begin)) s"
}

# CTest's own count ("100% tests passed, 0 tests failed out of 38") and the
# tests it did not run.
tests_summary() {
  local passed not_run
  passed=$(grep -E '^[0-9]+% tests passed' "$1" | tail -n 1)
  not_run=$(grep -cE '\*\*\*(Not Run|Skipped)|Not Run \(Disabled\)' "$1" || true)
  echo "${passed:-no tests}${not_run:+, $not_run not run}" | sed 's/, 0 not run$//'
}

# The inputs each fuzzer replayed from its corpus in the tree, then the ones
# it ran from the fixed seed (libFuzzer's final statistics).
fuzz_summary() {
  local replayed runs
  replayed=$(grep -c '^Executed ' "$1" || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | paste -sd '+')
  echo "no fault in $replayed kept inputs and $runs from seed 1 (generator+command line+reader)"
}

build_and_test() {
  cmake --preset "$1" -DDC_WERROR=ON
  cmake --build --preset "$1"
  ctest --preset "$1"
}

for preset in default asan; do
  stage "$preset" tests_summary build_and_test "$preset"
done

# Each fuzzer replays the inputs kept in fuzz/corpus/<fuzzer>/ and fuzzes
# from a fixed seed for a fixed number of runs, so that a tree passes or
# fails here on its code alone; long, random fuzzing is scripts/fuzz.sh's.
stage fuzz fuzz_summary bash scripts/fuzz.sh --fixed

# The Windows build, cross-built and tested under Wine, with its zip and
# installer (scripts/windows.sh). Its Qt for Windows comes from DC_QT_MINGW
# (a prefix or a tarball of one, as CI gives), else from ~/.cache, else it is
# built there once: long the first time, so DC_WINDOWS=0 leaves the whole
# Windows part out, and says so.
windows=
qt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/dialogcrafter
if [ "${DC_WINDOWS:-1}" != 0 ]; then
  if [ -z "${DC_QT_MINGW:-}" ] && ! compgen -G "$qt_cache/qt-*-mingw64/lib/cmake/Qt6" >/dev/null; then
    echo "== windows: no Qt for Windows yet, building one into $qt_cache first" \
      "(once; its progress is in $logs/windows.log)"
  fi
  stage windows tests_summary bash scripts/windows.sh
else
  windows=" but the Windows part"
  echo "== windows: SKIPPED, as DC_WINDOWS=0 asks"
fi

echo "== all passed$windows in $((SECONDS - started)) s"
