#!/usr/bin/env bash
# Takes the monitor's screenshots into docs/ on a virtual X server, with the
# simulated pyrometer, a temporary home and settings, and a one-minute session.
# Needs xvfb and imagemagick (apt-get install xvfb imagemagick).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"
seconds="${1:-60}"
cmake --build "$build" --target pyrosim monitor-screenshots

work="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-shots.XXXXXX")"
sim_pid=""
cleanup() {
  [[ -n "$sim_pid" ]] && { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME/QuorrelLogs/furnace-2" "$HOME/QuorrelLogs/calibration" "$XDG_CONFIG_HOME/Quorrel"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"SavingPath"="%s"\n"MinT"=dword:000001f4\n"MaxT"=dword:000005dc\n\n' \
  "$HOME/QuorrelLogs/furnace-1" > "$XDG_CONFIG_HOME/Quorrel/Quorrel.reg"
mkdir -p "$HOME/QuorrelLogs/furnace-1" "$HOME/QuorrelLogs/$(date +%y%m%d)A0"

"$build/tools/pyrosim/pyrosim" --link "$work/pyrometer" --rate 10 > "$work/pyrosim.out" &
sim_pid=$!
for _ in $(seq 100); do [[ -L "$work/pyrometer" ]] && break; sleep 0.1; done
export QUORREL_COM1="$work/pyrometer"

cd "$work"
xvfb-run -a -s "-screen 0 1000x760x24" "$build/tools/monitor-screenshots/monitor-screenshots" "$root/docs" "$seconds"
