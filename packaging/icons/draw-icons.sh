#!/usr/bin/env bash
# Draws the viewer's desktop icon, the picture its windows show (a chart with
# a curve and the cursor), as solvanta16.png and solvanta32.png in this folder
# (ImageMagick). Not part of the build; run it by hand after a change to the
# window icon and commit the pictures.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# Scales a list of numbers drawn for 32 pixels to the size in $size, to
# whole pixels so that thin lines stay sharp.
at() { awk -v s="$size" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%s%d", (i > 1 ? "," : ""), int(ARGV[i] * s / 32 + 0.5) }' "$@"; }

solvanta() {
  local size=$1 grid="" curve="" x y i
  local ys=(24 22 23 14 8 10 9 16 20 19)
  for i in 1 2 3; do
    y=$(awk -v i="$i" 'BEGIN { print 1 + 7.5 * i }')
    grid+="line $(at 1 "$y") $(at 30 "$y") "
  done
  for i in "${!ys[@]}"; do
    x=$(awk -v i="$i" 'BEGIN { print 3 + i * 2.9 }')
    curve+="$(at "$x" "${ys[$i]}") "
  done
  convert -size "${size}x${size}" xc:none +antialias \
    -fill white -stroke black -strokewidth 1 -draw "rectangle $(at 1 1) $(at 30 30)" \
    -fill none -stroke gray -draw "$grid" \
    -stroke navy -strokewidth $((size >= 32 ? 2 : 1)) -draw "polyline $curve" \
    -stroke green -strokewidth 1 -draw "line $(at 20 2) $(at 20 30)" \
    -define png:exclude-chunks=date,time "PNG32:$here/solvanta$size.png"
}

for size in 16 32; do
  solvanta "$size"
done
