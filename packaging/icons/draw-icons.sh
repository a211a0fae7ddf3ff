#!/usr/bin/env bash
# Draws the desktop icons of the two programs as 16 and 32 pixel PNGs into
# this folder (ImageMagick). Not part of the build; run it by hand after a
# change and commit the pictures.
#   solvanta<N>.png  the viewer's window icon: a chart with a curve and the cursor
#   quorrel<N>.png   stands in for the monitor's icon until monitor/resources has one
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# Scales a list of numbers drawn for 32 pixels to the size in $size, to
# whole pixels so that thin lines stay sharp.
at() { awk -v s="$size" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%s%d", (i > 1 ? "," : ""), int(ARGV[i] * s / 32 + 0.5) }' "$@"; }

solvanta() {
  local size=$1 grid="" curve="" x i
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

quorrel() {
  local size=$1 ticks=""
  if ((size >= 32)); then
    for y in 6 9 12 15 18; do ticks+="line 22,$y $((y % 2 ? 25 : 27)),$y "; done
  fi
  convert -size "${size}x${size}" xc:none +antialias \
    -fill white -stroke navy -strokewidth $((size >= 32 ? 2 : 1)) \
    -draw "roundrectangle $(at 12 2 20 24 4 4)" -draw "ellipse $(at 16 25 7 6) 0,360" \
    -stroke none -fill white -draw "rectangle $(at 13 18 19 24)" \
    -fill red -draw "ellipse $(at 16 25.25 4.5 3.75) 0,360" -draw "rectangle $(at 14.5 9 17.5 23)" \
    -fill none -stroke black -strokewidth 1 -draw "${ticks:-point -1,-1}" \
    -define png:exclude-chunks=date,time "PNG32:$here/quorrel$size.png"
}

for size in 16 32; do
  solvanta "$size"
  quorrel "$size"
done
