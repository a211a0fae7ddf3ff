#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_BUILD_DIR:-$root/build}"
# Cache hits across clones in other folders (CI builds a fresh clone each time).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

"$root/scripts/install-deps.sh"
"$root/scripts/check-no-chdir.sh"
"$root/scripts/check-includes.sh"
"$root/scripts/check-doc-paths.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUORREL_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"
"$root/scripts/check-core-links.sh" "$build"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
