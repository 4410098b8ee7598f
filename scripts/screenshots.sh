#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures and examples from the program itself: a PNG of
# each window in docs/, and the text of the output forms between the README's
# "output forms" marks. Commit what changes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default --target screenshots dialogcrafter dialogcrafter-gen

# Headless, at scale 1, on a screen of a usual size: the preview dialogs wrap
# their text at half the screen's width.
screen=build/default/docs/screen.json
cat >"$screen" <<'EOF'
{ "screens": [ { "name": "docs", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
EOF
# A configuration folder of its own: the pictures show the window's defaults,
# whatever compiler the user chose.
config=build/default/docs/config-home
mkdir -p "$config"
run() {
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
    XDG_CONFIG_HOME="$PWD/$config" \
    QT_QPA_PLATFORM="offscreen:configfile=$PWD/$screen" build/default/docs/screenshots "$@"
}

run docs

forms=build/default/docs/output-forms.md
run --forms >"$forms"
begin='<!-- output forms: written by scripts/screenshots.sh -->'
end='<!-- end of output forms -->'
grep -qxF "$begin" README.md && grep -qxF "$end" README.md || {
  echo "README.md lacks the output-forms marks" >&2
  exit 1
}
awk -v begin="$begin" -v end="$end" -v forms="$forms" '
  $0 == begin { print; while ((getline line < forms) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping { print }
' README.md >README.md.new
mv README.md.new README.md
echo "README.md: output forms"

# The round trip from Vim, on an X server of its own: the programs as users see them.
bash docs/editor-round-trip.sh build/default
