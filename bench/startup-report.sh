# SPDX-License-Identifier: MIT
# What the start-up scripts print (sourced): from the map timer's lines,
# "milliseconds kilobytes run-milliseconds", kept in $work/NAME for each
# program timed, the medians, their ratios to a yardstick, and the median of
# each run's ratio to the yardstick's run beside it.
: "${work:?}"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ms() { cut -d' ' -f1 "$work/$1" | median; }
kb() { cut -d' ' -f2 "$work/$1" | median; }
run_ms() { cut -d' ' -f3 "$work/$1" | median; }

# rows TITLE NAME [TITLE NAME...]: the table of medians, under its heading.
rows() {
  printf '%-26s %10s %14s %10s\n' "" "start (ms)" "peak RSS (kB)" "run (ms)"
  while [ $# -gt 0 ]; do
    printf '%-26s %10s %14s %10s\n' "$1" "$(ms "$2")" "$(kb "$2")" "$(run_ms "$2")"
    shift 2
  done
}

# ratio NAME TITLE: ours' medians over NAME's.
ratio() {
  awk -v a="$(ms ours)" -v b="$(ms "$1")" -v c="$(kb ours)" -v d="$(kb "$1")" -v t="$2" \
    'BEGIN {printf "%-26s %10.2f %14.2f\n", t, a / b, c / d}'
}

# Load on a shared machine drifts during the runs: the ratio of each run to
# the yardstick's run beside it is steadier than the ratio of the medians.
# paired NAME TITLE: in time; paired_kb NAME TITLE: in peak memory;
# paired_run NAME TITLE: in processor time. The program set against NAME is
# ours, or $subject when it is set.
paired() { paired_column 1 "$@"; }
paired_kb() { paired_column 2 "$@"; }
paired_run() { paired_column 3 "$@"; }
paired_column() {
  paste -d' ' <(cut -d' ' -f"$1" "$work/${subject:-ours}") <(cut -d' ' -f"$1" "$work/$2") |
    awk '{print $1 / $2}' | sort -n |
    awk -v t="$3" '{a[NR] = $1} END {
      printf "%-26s %10.3f   (middle half %.3f-%.3f, all %.3f-%.3f)\n", t, \
        (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2, a[int(NR / 4) + 1], \
        a[int(3 * NR / 4)], a[1], a[NR]
    }'
}
