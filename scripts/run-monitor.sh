#!/usr/bin/env bash
# Installs what is missing, builds, and runs the monitor Quorrel on a simulated
# pyrometer. The monitor keeps the user's own settings; when they name no log
# folder yet, ~/QuorrelLogs is set, so that Start works at once. Closing the
# monitor (or Ctrl+C) ends both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUORREL_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)" --target pyrosim Quorrel

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: run this from a desktop session (DISPLAY or WAYLAND_DISPLAY unset)." >&2
  exit 1
fi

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

# The monitor's registry file; a log folder is seeded only where none is set.
config="${XDG_CONFIG_HOME:-}"
[[ "$config" == /* ]] || config="$HOME/.config"
reg="$config/Quorrel/Quorrel.reg"
logs="$HOME/QuorrelLogs"
if ! grep -qs '^"SavingPath"="..*"' "$reg"; then
  mkdir -p "$(dirname "$reg")" "$logs"
  escaped="$(printf '%s' "$logs" | sed 's/[\\"]/\\&/g')"
  if [[ -s "$reg" ]]; then
    tmp="$(mktemp "$reg.XXXXXX")"
    grep -v '^"SavingPath"=' "$reg" > "$tmp" || true
    printf '"SavingPath"="%s"\n' "$escaped" >> "$tmp"
    mv "$tmp" "$reg"
  else
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"SavingPath"="%s"\n\n' "$escaped" > "$reg"
  fi
  echo "Log folder set to $logs"
fi

# The monitor writes its copy of the settings, conf.cnfg, into the folder it
# starts in: here the temporary one.
cd "$work"
"$build/monitor/gui/Quorrel"
