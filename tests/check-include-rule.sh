#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the include-rule probes of tests/include_rule in the build folder
# given: the first must compile, each other must fail on the header it names
# ("probe:header"), not on anything else.
set -uo pipefail
build=$1 allowed=$2
shift 2
fail=0
cmake --build "$build" --target "$allowed" >/dev/null 2>&1 ||
  { echo "$allowed does not compile: the probes prove nothing"; fail=1; }
for probe in "$@"; do
  target=${probe%%:*} header=${probe#*:}
  if out=$(cmake --build "$build" --target "$target" 2>&1); then
    echo "$target compiles: $header is in sight of a layer that may not use it"
    fail=1
  elif ! grep -q "$header: No such file" <<<"$out"; then
    echo "$target fails, but not on $header:"
    echo "$out" | tail -n 5
    fail=1
  fi
done
exit $fail
