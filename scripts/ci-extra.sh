#!/usr/bin/env bash
# The checks CI runs after scripts/test.sh:
#   1. the tests that need no widgets (label core) again, built with
#      AddressSanitizer and UndefinedBehaviorSanitizer (build-asan); every
#      test with QUORREL_ASAN_ALL=1 (twice the build time);
#   2. the tests labelled "thread" built with ThreadSanitizer (build-tsan);
#   3. each fuzz target for a short fixed time, when clang is installed
#      (scripts/fuzz.sh, build-fuzz).
# Any error a sanitizer reports fails its test. Prints the time each step took.
#   scripts/ci-extra.sh [fuzz seconds per target]      (default 15)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fuzz_seconds="${1:-15}"
jobs="$(nproc)"
# Cache hits across clones in other folders, as in scripts/test.sh.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

step_start=0
begin() { step_start=$SECONDS; echo "== $1"; }
end() { echo "== $1: $((SECONDS - step_start)) s"; }

configure() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORREL_SANITIZE="$2" >/dev/null
}
run_tests() {
  (cd "$1" && shift && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 900 "$@")
}

begin "AddressSanitizer + UndefinedBehaviorSanitizer"
configure "$root/build-asan" address,undefined
if [[ "${QUORREL_ASAN_ALL:-0}" == 1 ]]; then
  cmake --build "$root/build-asan" -j "$jobs"
  UBSAN_OPTIONS=print_stacktrace=1 run_tests "$root/build-asan"
else
  cmake --build "$root/build-asan" -j "$jobs" --target core_tests
  UBSAN_OPTIONS=print_stacktrace=1 run_tests "$root/build-asan" -L core
fi
end "AddressSanitizer + UndefinedBehaviorSanitizer"

begin "ThreadSanitizer: threaded tests"
configure "$root/build-tsan" thread
cmake --build "$root/build-tsan" -j "$jobs" --target thread_tests
run_tests "$root/build-tsan" -L thread
end "ThreadSanitizer"

if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  begin "Fuzzing: ${fuzz_seconds} s per target"
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
  end "Fuzzing"
else
  echo "== clang not installed: fuzzing skipped"
fi
