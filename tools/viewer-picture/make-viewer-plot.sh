#!/usr/bin/env bash
# Draws the README's picture of the viewer, docs/viewer-plot.png, with
# solvanta-cli render (the viewer's own painting): a furnace run of 95
# minutes written as the monitor writes a log folder (a reading a second, a
# data file every five minutes), heating from 600 °C to a hold at 1450 °C and
# cooling, at 20 minutes a division, with cursor A on the heating and cursor
# B where the hold begins, so that the status band shows the rate between them.
#   tools/viewer-picture/make-viewer-plot.sh [solvanta-cli] [output.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cli="${1:-$root/build/tools/solvanta-cli/solvanta-cli}"
out="${2:-$root/docs/viewer-plot.png}"
log="$(mktemp -d "${TMPDIR:-/tmp}/furnace.XXXXXX")"
trap 'rm -rf "$log"' EXIT

/usr/bin/python3 - "$log" <<'PY'
import math, random, sys
folder = sys.argv[1]
random.seed(7)
start = (2026, 12, 16, 8, 30, 0)  # the header's period start of the first file

def temperature(t):
    if t < 1500:                      # heating, 34 °C/min, easing into the hold
        x = t / 1500
        return 600 + 850 * (x - 0.08 * math.sin(2 * math.pi * x))
    if t < 3600:                      # hold at 1450, the controller's small swing
        return 1450 + 6 * math.exp(-(t - 1500) / 240) * math.sin((t - 1500) / 40) + 1.5 * math.sin(t / 170)
    return 700 + 750 * math.exp(-(t - 3600) / 1500)   # cooling

files, seconds, per_file = 19, 1, 300
for n in range(files):
    h, m, s = 8, 30 + (n * per_file) // 60, 0
    h += m // 60
    m %= 60
    lines = ["16.12.2026 %d:%d:%d" % (h, m, s)]
    for k in range(per_file):
        t = n * per_file + k + 0.25
        lines.append("%.6g %.6g" % (k + 0.25, round(temperature(t) + random.gauss(0, 1.2), 1)))
    with open("%s/%04d" % (folder, n), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
with open(folder + "/dirinfo", "wb") as f:
    f.write("Печь 3, отжиг 1450 °C".encode("cp1251"))
PY

"$cli" render "$log" -o "$out" --scale 3 --size 1000x460 --cursor 300 --cursor-b 1500
echo "$out"
