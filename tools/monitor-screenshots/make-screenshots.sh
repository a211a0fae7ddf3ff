#!/usr/bin/env bash
# Takes the README's screenshots into docs/ on a virtual desktop (Xvfb with
# openbox), with the simulated pyrometer, a temporary home and settings, and a
# recording of the given length in seconds (60 by default). Needs the desktop
# test packages (scripts/install-deps.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"
cmake --build "$build" --target Quorrel Solvanta pyrosim
export QUORREL_BIN="$build/monitor/gui/Quorrel" SOLVANTA_BIN="$build/viewer/gui/Solvanta" \
  PYROSIM_BIN="$build/tools/pyrosim/pyrosim" PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 "$root/tools/monitor-screenshots/take-screenshots.py" "$root/docs" "${1:-60}"
