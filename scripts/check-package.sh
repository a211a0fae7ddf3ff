#!/usr/bin/env bash
# CI's check of the Debian package: builds it as the README says
# (scripts/build-deb.sh, a Release without tests or benchmarks), then checks
# the .deb itself: lintian, appstreamcli validate --no-net on its metainfo,
# desktop-file-validate on its desktop entries, and systemd-analyze verify on
# the recording station's unit template. Installing it into a fresh Debian
# root is scripts/check-deb.sh, which needs debootstrap and the network.
# Prints the time it took.
#   scripts/check-package.sh [FILE.deb]      (default: build it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
start=$SECONDS

tools=()
command -v lintian >/dev/null || tools+=(lintian)
command -v appstreamcli >/dev/null || tools+=(appstream)
command -v desktop-file-validate >/dev/null || tools+=(desktop-file-utils)
command -v systemd-analyze >/dev/null || tools+=(systemd)
if ((${#tools[@]})); then
  [[ $(id -u) -eq 0 ]] || { echo "Missing packages: ${tools[*]} (run as root to install them)" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tools[@]}"
fi

deb="${1:-}"
if [[ -z "$deb" ]]; then
  deb="$("$root/scripts/build-deb.sh" | tail -n 1)"
fi
[[ -f "$deb" ]] || { echo "no package at $deb" >&2; exit 1; }
echo "== package: $deb (built in $((SECONDS - start)) s)"

tree="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-deb.XXXXXX")"
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg-deb -f "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "Depends lacks qt6-qpa-plugins"
for program in Quorrel Solvanta solvanta-cli pyrosim quorrel-record; do
  [[ -x "$tree/usr/bin/$program" ]] || fail "no /usr/bin/$program in the package"
done

for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
  out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate $(basename "$metainfo"): $out"
done
for entry in "$tree"/usr/share/applications/*.desktop; do
  out="$(desktop-file-validate "$entry" 2>&1)"
  [[ -z "$out" ]] || fail "desktop-file-validate $(basename "$entry"): $out"
  grep -q '^MimeType=inode/directory' "$entry" && fail "$(basename "$entry") claims every folder"
done

unit="$(find "$tree" -name 'quorrel-record@.service' | head -n 1)"
if [[ -z "$unit" ]]; then
  fail "no quorrel-record@.service in the package"
else
  # An instance that starts the program as unpacked here.
  sed "s#/usr/bin/quorrel-record#$tree/usr/bin/quorrel-record#" "$unit" > "$tree/quorrel-record@example.service"
  out="$(systemd-analyze verify --man=no "$tree/quorrel-record@example.service" 2>&1)" && [[ -z "$out" ]] \
    || fail "systemd-analyze verify: $out"
fi

set +e
lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges'
lint=${PIPESTATUS[0]}
set -e
((lint == 0)) || fail "lintian reports errors or warnings"

echo "== package check: $((SECONDS - start)) s"
if ((failures)); then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "package checks passed"
