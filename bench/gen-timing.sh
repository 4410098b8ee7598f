#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole runs of dialogcrafter-gen as editors and scripts make them:
# a short call, and a message of 1 MB from standard input to standard output
# and to a file with -o; beside the start of a process that does nothing.
# Median wall time of N runs, and the peak resident memory of one run.
# Usage: bench/gen-timing.sh [build folder] [runs]
set -euo pipefail
build=${1:-build/default} runs=${2:-50}
gen=$build/cli/dialogcrafter-gen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# 1 MB of message: short lines and long ones, apostrophes and accents.
python3 - "$scratch/message.txt" <<'PY'
import sys
line = "Enregistrer l'état du fichier « Unité1.pas » avant de fermer ?"
long = ("Le fichier a été modifié depuis la dernière sauvegarde ; " * 40).strip()
out, size = [], 0
while size < 1 << 20:
    for text in (line, long, ""):
        out.append(text)
        size += len(text.encode()) + 1
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY

median_ms() {  # command... : the median of $runs wall times, in ms
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null </dev/null | tail -1; }
peak_kb_stdin() { /usr/bin/time -f %M "$gen" "$@" 2>&1 >/dev/null <"$scratch/message.txt" | tail -1; }

short=(box --buttons MB_YESNO --icon MB_ICONQUESTION --form if --title Confirmation 'Supprimer le fichier ?')
large=(dlg --buttons mbYes,mbNo,mbCancel --form case)
from_stdin() { "$gen" "${large[@]}" "$@" <"$scratch/message.txt"; }

printf '%-44s %10s %14s\n' "" "time (ms)" "peak RSS (kB)"
printf '%-44s %10s %14s\n' "a process that does nothing (true)" "$(median_ms /bin/true)" "$(peak_kb /bin/true)"
printf '%-44s %10s %14s\n' "dialogcrafter-gen --version" "$(median_ms "$gen" --version)" "$(peak_kb "$gen" --version)"
printf '%-44s %10s %14s\n' "the README's box call" "$(median_ms "$gen" "${short[@]}")" "$(peak_kb "$gen" "${short[@]}")"
printf '%-44s %10s %14s\n' "1 MB from standard input, case form" "$(median_ms from_stdin)" \
  "$(peak_kb_stdin "${large[@]}")"
printf '%-44s %10s %14s\n' "the same with -o" "$(median_ms from_stdin -o "$scratch/out.txt")" \
  "$(peak_kb_stdin "${large[@]}" -o "$scratch/out.txt")"
