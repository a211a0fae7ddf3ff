#!/usr/bin/env bash
# Installs what is missing, builds, and runs the monitor's reader on a
# simulated pyrometer. Ctrl+C ends both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUORREL_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)" --target pyrosim pyroread

work="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-run.XXXXXX")"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$build/tools/pyrosim/pyrosim" --link "$work/pyrometer" > "$work/pyrosim.out" &
sim_pid=$!
for _ in $(seq 100); do
  [[ -L "$work/pyrometer" ]] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "pyrosim did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -L "$work/pyrometer" ]] || { echo "pyrosim made no device" >&2; exit 1; }

export QUORREL_COM1="$work/pyrometer"
echo "Simulated pyrometer on $(readlink "$work/pyrometer") (QUORREL_COM1=$QUORREL_COM1)"
"$build/tools/pyroread/pyroread" || true
