#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a fixed time.
#   scripts/fuzz.sh [seconds per target]      (default 20)
#   QUORREL_FUZZ_TARGETS="dirinfo data_line" scripts/fuzz.sh 60
#   QUORREL_FUZZ_RUNS=10000000 scripts/fuzz.sh 0   (a number of runs, no time limit)
# New inputs go to build-fuzz/corpus/<target>, findings to
# build-fuzz/findings/<target>; the seeds in fuzz/<target>/corpus stay as
# they are. Exits non-zero when a target finds a fault.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-20}"
# Every fuzz/<target>/<target>_fuzz.cpp is a target.
all_targets="$(cd "$root/fuzz" && for f in */*_fuzz.cpp; do printf '%s ' "${f%%/*}"; done)"
targets="${QUORREL_FUZZ_TARGETS:-$all_targets}"
runs="${QUORREL_FUZZ_RUNS:--1}"

case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac
case "$runs" in
  -1) ;;
  ''|*[!0-9]*) echo "QUORREL_FUZZ_RUNS must be a number of runs" >&2; exit 2 ;;
esac

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORREL_FUZZ=ON -DQUORREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target $(printf 'fuzz_%s ' $targets)

failed=0
for target in $targets; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$target.log"
  if [[ "$runs" == -1 ]]; then echo "== $target: ${seconds} s"; else echo "== $target: $runs runs"; fi
  # The first folder takes the new inputs; the seeds are only read.
  if (cd "$build" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$root/fuzz/$target/corpus") >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$log" || tail -n 3 "$log"
  else
    echo "!! $target found a fault; see $log and $findings" >&2
    tail -n 30 "$log" >&2
    failed=1
  fi
done
exit "$failed"
