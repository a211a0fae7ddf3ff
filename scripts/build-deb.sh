#!/usr/bin/env bash
# Builds the Debian package "quorrel" in a Release build of its own
# (build-deb, or $QUORREL_DEB_BUILD_DIR) with Debian's hardening flags, and
# prints the path of the .deb as the last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORREL_DEB_BUILD_DIR:-$root/build-deb}"
# Cache hits across clones in other folders, as in scripts/test.sh.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

"$root/scripts/install-deps.sh"
# cpack works out the package's dependencies with dpkg-shlibdeps and file.
need=()
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v file >/dev/null || need+=(file)
if ((${#need[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${need[*]} (run this script as root to install them)" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUORREL_TESTS=OFF -DQUORREL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j "$(nproc)"

rm -f "$build"/quorrel_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/quorrel_*.deb)
[[ -f "${debs[0]}" ]] || { echo "cpack made no package" >&2; exit 1; }
echo "${debs[0]}"
