#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fuzzers of fuzz/ (the generator's, the command line's, the reader's),
# built by the fuzz preset (clang, libFuzzer, address and undefined-behaviour
# sanitizers) into build/fuzz, run one of two ways:
#
#   scripts/fuzz.sh [SECONDS] [FUZZER...]
#       Long, random fuzzing: each fuzzer named (all three by default) for
#       SECONDS (600 by default), all at once, each from a seed of its own
#       (printed in its log, build/logs/fuzz-<fuzzer>.log), on a work corpus
#       kept outside the tree in $FUZZ_WORK/<fuzzer> (by default
#       ~/.cache/dialogcrafter/fuzz), which starts from the tree's corpus
#       and keeps everything the runs find; then the reader's work corpus is
#       grown to larger sizes to see that the reader reads it in linear time.
#       A fault found is left in build/fuzz/findings/, and the end says how to
#       reproduce it and keep it.
#
#   scripts/fuzz.sh --fixed
#       What the test command runs: each fuzzer replays its corpus kept in
#       the tree, fuzz/corpus/<fuzzer>/, then fuzzes from seed 1 for a fixed
#       number of runs, starting from that corpus: the same tree passes or
#       fails alike on every run, on any machine.
#
# FUZZ_BUILD names another build folder than build/fuzz for the preset; its
# name reaches the fixed runs' stack, so they take another course there,
# the same from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each fuzzer, its runs from the fixed seed (13 to 23 s each on the machine
# of docs/testing.md, about a minute for the three) and its options. Inputs
# are cut at 8 KiB when fuzzing (a call and its surroundings, a command
# line); a hang is an input that takes 20 s; the reader holds a few times
# its source's size, so one allocation of 256 MB is a fault even for a
# source of the command line's limit, 4 MiB.
fuzzers=(fuzz_generator fuzz_cli fuzz_reader)
declare -A fixed_runs=([fuzz_generator]=150000 [fuzz_cli]=120000 [fuzz_reader]=100000)
common=(-timeout=20)
declare -A own=(
  [fuzz_generator]=""
  [fuzz_cli]=""
  [fuzz_reader]="-dict=fuzz/fuzz_reader.dict -malloc_limit_mb=256"
)
# The command line's fixed run learns nothing from comparisons, since the
# file writer names its temporary files at random, and has no timer: its
# SIGALRM would interrupt the writer's calls at random times. A fixed run
# that takes 15 minutes is taken for a hang instead (SIGABRT makes libFuzzer
# write the input it was on).
declare -A fixed_own=([fuzz_cli]="-use_cmp=0 -timeout=0")

build=${FUZZ_BUILD:-build/fuzz}
cmake --preset fuzz -B "$build" -DDC_WERROR=ON >/dev/null
cmake --build "$build"
findings=$build/findings
mkdir -p "$findings" build/logs

# options FUZZER: what every run of the fuzzer takes.
options() {
  # shellcheck disable=SC2206  # the options are words
  local o=("${common[@]}" ${own[$1]})
  printf '%s\n' "${o[@]}"
}

# pinned COMMAND...: runs a fixed run's fuzzer in the same state wherever it
# runs, the tree's folder included: no address randomisation, one
# environment and stack limit, Qt's hashes unseeded (addresses and hashes
# reach the comparisons libFuzzer learns from, and so what it tries next);
# 15 minutes at most.
pinned() {
  (
    ulimit -s 8192 2>/dev/null || true
    exec env -i PATH=/usr/bin:/bin LANG=C.UTF-8 QT_HASH_SEED=0 timeout -s ABRT 900 \
      "${no_aslr[@]}" "$@"
  )
}

# fault FUZZER: the fixed run's fault, and what to do with its input.
fault() {
  echo "== $1: FAULT; its input is in $findings/ (named above). Reproduce it with"
  echo "   $build/fuzz/$1 FILE; once it is fixed, keep it in fuzz/corpus/$1/."
  exit 1
}

if [ "${1:-}" = --fixed ]; then
  no_aslr=(setarch "$(uname -m)" -R)
  if ! "${no_aslr[@]}" true 2>/dev/null; then
    echo "== setarch cannot turn address randomisation off here: the runs may differ"
    no_aslr=()
  fi
  for name in "${fuzzers[@]}"; do
    mapfile -t opts < <(options "$name")
    kept=(fuzz/corpus/"$name"/*)
    echo "== $name: replaying the ${#kept[@]} inputs of fuzz/corpus/$name"
    pinned "$build"/fuzz/"$name" "${opts[@]}" -artifact_prefix="$findings/$name-" "${kept[@]}" ||
      fault "$name"
    # What the run finds goes to a scratch folder, emptied first, so that no
    # run starts from what another found.
    found=$build/found/$name
    rm -rf "$found"
    mkdir -p "$found"
    echo "== $name: ${fixed_runs[$name]} runs from seed 1"
    # shellcheck disable=SC2086  # the options are words
    pinned "$build"/fuzz/"$name" "${opts[@]}" ${fixed_own[$name]:-} -seed=1 \
      -runs="${fixed_runs[$name]}" -max_len=8192 \
      -reload=0 -print_final_stats=1 -artifact_prefix="$findings/$name-" "$found" \
      fuzz/corpus/"$name" || fault "$name"
  done
  exit 0
fi

seconds=${1:-600}
[[ $seconds =~ ^[0-9]+$ ]] || {
  echo "usage: $0 [SECONDS] [FUZZER...] | --fixed" >&2
  exit 64
}
shift $(($# > 0 ? 1 : 0))
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${fuzzers[@]}")
work=${FUZZ_WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/dialogcrafter/fuzz}

declare -A pid
for name in "${names[@]}"; do
  [ -n "${own[$name]+set}" ] || {
    echo "$0: no fuzzer $name; the fuzzers are ${fuzzers[*]}" >&2
    exit 64
  }
  mapfile -t opts < <(options "$name")
  mkdir -p "$work/$name"
  echo "== $name: $seconds s, work corpus $work/$name, log build/logs/fuzz-$name.log"
  "$build"/fuzz/"$name" "${opts[@]}" -max_total_time="$seconds" -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name" \
    fuzz/corpus/"$name" >"build/logs/fuzz-$name.log" 2>&1 &
  pid[$name]=$!
done

failed=0
for name in "${names[@]}"; do
  if wait "${pid[$name]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/logs/fuzz-$name.log")
    echo "== $name: no fault in ${runs:-?} inputs; its corpus holds $(find "$work/$name" -type f | wc -l)"
  else
    echo "== $name: FAULT; the end of build/logs/fuzz-$name.log:"
    tail -n 40 "build/logs/fuzz-$name.log"
    failed=1
  fi
done

# The reader's inputs grown to larger sizes: a reader that is not linear
# takes too little time on the fuzzer's small inputs to hit its timeout.
if [[ " ${names[*]} " == *" fuzz_reader "* ]]; then
  echo "== reader_scaling: the reader's work corpus, grown"
  scaled=$findings/scaled
  mkdir -p "$scaled"
  if ! find "$work/fuzz_reader" fuzz/corpus/fuzz_reader -type f -print0 |
    xargs -0 "$build"/fuzz/reader_scaling "$scaled"; then
    echo "== reader_scaling: inputs the reader does not read in linear time; the grown ones are in $scaled"
    failed=1
  fi
fi

if [ "$failed" = 1 ]; then
  cat <<EOF

The inputs that found a fault are named above, in $findings/ (crash-,
leak-, timeout-, oom-, or .scaled for the reader's time). For each:
  reproduce:  $build/fuzz/<fuzzer> $findings/<file>
  shorten:    $build/fuzz/<fuzzer> -minimize_crash=1 -runs=100000 $findings/<file>
  keep it:    once the fault is fixed, copy the input into fuzz/corpus/<fuzzer>/
              and commit it with the fix: the test command replays every
              input kept there (a .scaled input is large: keep the file it
              was grown from, named in the line above).
EOF
  exit 1
fi
