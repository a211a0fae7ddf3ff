#!/usr/bin/env bash
# Soak run of the monitor: the program records from the simulated pyrometer at
# 115200 baud, saving every 60 s, for the given number of minutes (default 60),
# and is then closed as its close box does. Afterwards:
#   - every reading the simulator sent after the session's first must be in
#     the data files exactly once, in order;
#   - the monitor's memory (resident set, sampled every 5 s) must stay flat
#     once the reading buffer is full (10 minutes of readings at most, or
#     6000): the largest sample of the last quarter may exceed the largest of
#     the minute after warm-up by 4 MiB at most;
#   - the reader thread's CPU time must stay under 2 % of one core.
#   scripts/soak.sh [minutes]
# QUORREL_SOAK_RATE sets the frames per second (default 100); the run's files
# and figures stay in the folder it prints.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"
minutes="${1:-60}"
rate="${QUORREL_SOAK_RATE:-100}"
case "$minutes" in
  ''|*[!0-9]*|0) echo "usage: $0 [minutes]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target pyrosim quorrel_autostart soak_check

work="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-soak.XXXXXX")"
echo "Soak run for $minutes min at $rate frames/s in $work"
mkdir -p "$work/config/Quorrel" "$work/start" "$work/log"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"BaudRate"=dword:0001c200\n"PortNumber"=dword:00000001\n"TimeBetweenSaving"=dword:0000003c\n"SavingPath"="%s"\n\n' \
  "$work/log" > "$work/config/Quorrel/Quorrel.reg"

sim_pid=""
monitor_pid=""
cleanup() {
  for pid in $monitor_pid $sim_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

"$build/tools/pyrosim/pyrosim" --rate "$rate" --log "$work/sent" > "$work/pyrosim.out" &
sim_pid=$!
for _ in $(seq 100); do [[ -s "$work/pyrosim.out" ]] && break; sleep 0.1; done
device="$(head -n 1 "$work/pyrosim.out")"
[[ -n "$device" ]] || { echo "pyrosim made no device" >&2; exit 1; }

(cd "$work/start" && exec env XDG_CONFIG_HOME="$work/config" QUORREL_COM1="$device" QT_QPA_PLATFORM=offscreen \
   "$build/tests/faults/quorrel_autostart") > "$work/monitor.out" 2>&1 &
monitor_pid=$!
for _ in $(seq 300); do grep -q '^recording$' "$work/monitor.out" && break; sleep 0.1; done
grep -q '^recording$' "$work/monitor.out" || { echo "the monitor did not start recording:" >&2; cat "$work/monitor.out" >&2; exit 1; }

reader_tid=""
for _ in $(seq 50); do
  for task in /proc/"$monitor_pid"/task/*; do
    [[ "$(cat "$task/comm" 2>/dev/null)" == "port reader" ]] && reader_tid="${task##*/}"
  done
  [[ -n "$reader_tid" ]] && break
  sleep 0.1
done
[[ -n "$reader_tid" ]] || { echo "no reader thread in the monitor" >&2; exit 1; }

# utime + stime; the thread's name holds a space, so the fields are counted
# from after the name's closing parenthesis.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$monitor_pid/task/$reader_tid/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$monitor_pid/status"; }
hz="$(getconf CLK_TCK)"
start_ticks="$(ticks)"
started=$SECONDS
end=$((SECONDS + minutes * 60))
echo "seconds,rss_kib,reader_cpu_ticks" > "$work/samples.csv"
while ((SECONDS < end)); do
  kill -0 "$monitor_pid" 2>/dev/null || { echo "the monitor ended early:" >&2; cat "$work/monitor.out" >&2; exit 1; }
  echo "$((SECONDS - started)),$(rss_kib),$(($(ticks) - start_ticks))" >> "$work/samples.csv"
  sleep 5
done
reader_ticks=$(($(ticks) - start_ticks))
elapsed=$((SECONDS - started))

stop_ms="$(date +%s%3N)"
kill -TERM "$monitor_pid"
wait "$monitor_pid" || { echo "the monitor failed to close:" >&2; cat "$work/monitor.out" >&2; exit 1; }
monitor_pid=""
kill -TERM "$sim_pid"
wait "$sim_pid" || true
sim_pid=""

failed=0
if grep -qE '^(message|question): ' "$work/monitor.out"; then
  echo "FAIL: the monitor said:"; grep -E '^(message|question): ' "$work/monitor.out"; failed=1
fi

# Memory: warm-up is the buffer filling (at most 600 s, or 6000 readings),
# then one minute for a baseline.
warmup=$(( 6000 / rate < 600 ? 6000 / rate + 60 : 660 ))
if ((warmup + 60 > elapsed * 3 / 4)); then warmup=$((elapsed / 4)); fi
read -r base last peak < <(awk -F, -v w="$warmup" -v e="$elapsed" 'NR > 1 {
    if ($1 >= w && $1 < w + 60 && $2 > base) base = $2
    if ($1 >= e * 3 / 4 && $2 > last) last = $2
    if ($2 > peak) peak = $2
  } END { print base + 0, last + 0, peak + 0 }' "$work/samples.csv")
growth=$((last - base))
echo "memory: ${base} KiB after warm-up (${warmup} s), ${last} KiB at most in the last quarter, peak ${peak} KiB, growth ${growth} KiB"
if ((base == 0 || growth > 4096)); then echo "FAIL: memory grew"; failed=1; fi

cpu_percent="$(awk -v t="$reader_ticks" -v hz="$hz" -v s="$elapsed" 'BEGIN { printf "%.3f", 100 * t / hz / s }')"
echo "reader thread: ${reader_ticks} ticks of 1/${hz} s in ${elapsed} s = ${cpu_percent} % of a core"
if awk -v p="$cpu_percent" 'BEGIN { exit !(p >= 2) }'; then echo "FAIL: reader thread above 2 %"; failed=1; fi

start_ms="$(stat -c %.3Y "$work/log/dirinfo" | tr -d .)"
if ! SOAK_LOG="$work/log" SOAK_SENT="$work/sent" SOAK_START_MS="$start_ms" SOAK_STOP_MS="$stop_ms" \
     "$build/tests/faults/soak_check" --gtest_brief=1 > "$work/check.out" 2>&1; then
  echo "FAIL: saved readings differ from those sent:"; tail -n 20 "$work/check.out"; failed=1
fi
grep '^data files' "$work/check.out" || true
trap - EXIT
if ((failed)); then echo "soak run FAILED (files in $work)"; exit 1; fi
echo "soak run passed (files in $work)"
