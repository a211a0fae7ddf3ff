#!/usr/bin/env python3
"""Writes a week-long log folder like the loader benchmark's, for comparing a
load with `cat` and pandas on the same files: 2016 files of 3000 readings at
ten a second, noisy, with 101 single-reading +300 degree spikes.
   bench/viewer/data/make_week_log.py FOLDER [FILES]"""
import datetime
import os
import random
import sys

folder = sys.argv[1]
files = int(sys.argv[2]) if len(sys.argv) > 2 else 2016
per_file = 3000
os.makedirs(folder, exist_ok=True)
rnd = random.Random(7)
start = datetime.datetime(2006, 3, 20, 8, 0, 0)
total = files * per_file
spike_every = max(total // 101, 1)
n = 0
for f in range(files):
    t = start + datetime.timedelta(seconds=300 * f)
    lines = [f"{t.day}.{t.month}.{t.year} {t.hour}:{t.minute}:{t.second}"]
    for i in range(per_file):
        offset = (i * 100 + rnd.randint(0, 20)) / 1000.0
        temp = (rnd.randint(9000, 14000) - 2732) * 0.1
        if n % spike_every == spike_every // 2:
            temp += 300.0
        n += 1
        lines.append("%.6g %.6g" % (offset, temp))
    with open(os.path.join(folder, "%04d" % f), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")
