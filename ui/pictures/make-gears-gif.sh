#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the about box's animated picture: blue-grey cogwheels turning behind a
# ragged opening in a brown brick wall, 93 x 70 pixels, 4 frames of 100 ms,
# looping. The frames are drawn with ImageMagick from the geometry below and
# assembled into gears.gif next to this script; the build embeds that file, so
# run this only to change the picture, and commit the result.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="$here/gears.gif"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

width=93
height=70
frames=4

# The opening: a ring of points around an ellipse, pushed in and out by a fixed
# list of amounts so every run draws the same ragged edge.
opening() {
  awk -v cx=47 -v cy=36 -v rx=37 -v ry=28 'BEGIN {
    n = split("0 -3 2 -1 -4 1 3 -2 0 -5 2 -1 3 -3 1 -2 -4 2 0 3 -1 -3 2 -2", jitter, " ")
    printf "polygon"
    for (i = 1; i <= n; i++) {
      a = (i - 1) * 2 * 3.14159265 / n
      r = 1 + jitter[i] / 30
      printf " %.1f,%.1f", cx + rx * r * cos(a), cy + ry * r * sin(a)
    }
    printf "\n"
  }'
}

# The three wheels, meshing in a chain: centre, number of teeth, module (pitch
# radius = module * teeth / 2). Each turns by a quarter of its tooth pitch per
# frame, so four frames bring every wheel back to where it started. The first
# wheel's angle is free; the others are set so that a tooth of one meets a gap
# of the next on the line between their centres.
wheels() {
  local frame=$1
  awk -v frame="$frame" -v frames="$frames" 'function deg(a) { return a * 3.14159265 / 180 }
  function at(cx, cy, r, a) { return sprintf(" %.2f,%.2f", cx + r * cos(deg(a)), cy + r * sin(deg(a))) }
  function gear(cx, cy, n, m, alpha,    p, rp, rout, rroot, i, t, s, holes, hx, hy) {
    p = 360 / n; rp = m * n / 2; rout = rp + m * 0.75; rroot = rp - m * 0.85
    s = "polygon"
    for (i = 0; i < n; i++) {
      t = alpha + i * p
      s = s at(cx, cy, rroot, t - 0.5 * p) at(cx, cy, rroot, t - 0.3 * p)
      s = s at(cx, cy, rout, t - 0.19 * p) at(cx, cy, rout, t + 0.19 * p)
      s = s at(cx, cy, rroot, t + 0.3 * p)
    }
    print "fill \"#91a3b8\" stroke \"#2f3a47\" stroke-width 0.6"
    print s
    # A lighter web inside the teeth, holes through it and the axle: they
    # show the turning better than the teeth alone at this size.
    print "fill \"#a9b9ca\" stroke \"#6d7e92\" stroke-width 0.6"
    printf "circle %.2f,%.2f %.2f,%.2f\n", cx, cy, cx + rroot * 0.75, cy
    print "fill \"#1c232b\" stroke \"#56657a\" stroke-width 0.6"
    holes = (n >= 8) ? 4 : 3
    for (i = 0; i < holes; i++) {
      t = alpha + p / 2 + i * 360 / holes
      hx = cx + rroot * 0.55 * cos(deg(t)); hy = cy + rroot * 0.55 * sin(deg(t))
      printf "circle %.2f,%.2f %.2f,%.2f\n", hx, hy, hx + rroot * 0.19, hy
    }
    printf "circle %.2f,%.2f %.2f,%.2f\n", cx, cy, cx + 1.6, cy
  }
  # Angle of the wheel of pitch q seen from the centre (bx, by) so that it
  # meshes with a wheel of pitch p at angle a centred at (ax, ay).
  function mesh(ax, ay, p, a, bx, by, q,    beta) {
    beta = atan2(by - ay, bx - ax) * 180 / 3.14159265
    return beta + 180 - q * (0.5 - (beta - a) / p)
  }
  BEGIN {
    m = 3.3
    ax = 29; ay = 42; an = 8
    bn = 6; bx = ax + m * (an + bn) / 2 * cos(deg(-40)); by = ay + m * (an + bn) / 2 * sin(deg(-40))
    cn = 6; cx = bx + m * (bn + cn) / 2 * cos(deg(42)); cy = by + m * (bn + cn) / 2 * sin(deg(42))
    a0 = 0
    b0 = mesh(ax, ay, 360 / an, a0, bx, by, 360 / bn)
    c0 = mesh(bx, by, 360 / bn, b0, cx, cy, 360 / cn)
    # Turn of the first wheel in this frame; the others follow their ratios.
    t = frame * (360 / an) / frames
    gear(cx, cy, cn, m, c0 + t * an / cn)
    gear(bx, by, bn, m, b0 - t * an / bn)
    gear(ax, ay, an, m, a0 + t)
  }'
}

# Bricks of 14 x 7 with mortar between, each course shifted by half a brick,
# in a few browns picked by position so the wall does not look printed.
bricks() {
  awk -v w="$width" -v h="$height" 'BEGIN {
    split("#8a5428 #955d2e #7e4b22 #9a6433 #85522a #8f5a2c", shade, " ")
    print "fill \"#4d3018\" rectangle 0,0 " w - 1 "," h - 1
    for (row = 0; row * 8 < h; row++) {
      shift = (row % 2) ? -7 : 0
      for (col = 0; shift + col * 15 < w; col++) {
        x = shift + col * 15; y = row * 8
        printf "fill \"%s\" rectangle %d,%d %d,%d\n", shade[(row * 5 + col * 3) % 6 + 1], x, y, x + 13, y + 6
        printf "fill \"#a8703c\" rectangle %d,%d %d,%d\n", x, y, x + 13, y
      }
    }
  }'
}

shape="$(opening)"

# The wall, with a dark broken rim along the opening and the opening cut out.
bricks >"$work/wall.mvg"
printf 'fill none stroke "#2e1c0c" stroke-width 3\n%s\n' "$shape" >>"$work/wall.mvg"
convert -size "${width}x${height}" xc:none -draw "$(cat "$work/wall.mvg")" "$work/wall.png"
convert -size "${width}x${height}" xc:white -fill black -stroke black -draw "$shape" "$work/hole.png"
convert "$work/wall.png" "$work/hole.png" -alpha off -compose CopyOpacity -composite \
  "$work/wall-cut.png"

for ((f = 0; f < frames; f++)); do
  wheels "$f" >"$work/wheels-$f.mvg"
  # The inner face of the wall throws a shadow over the wheels along the edge.
  printf 'fill none stroke "#00000080" stroke-width 4\n%s\n' "$shape" >>"$work/wheels-$f.mvg"
  convert -size "${width}x${height}" radial-gradient:'#3c4250-#0e1014' \
    -draw "$(cat "$work/wheels-$f.mvg")" "$work/wall-cut.png" -compose over -composite \
    -alpha off "$work/frame-$f.png"
done

# One palette for all frames, so the wall does not shimmer from frame to frame.
convert -delay 10 -loop 0 "$work"/frame-*.png +dither -colors 128 +remap "$out"
identify -format '%f frame %s: %wx%h, %T cs\n' "$out"
