#!/usr/bin/env bash
# Acceptance of the Debian package on a clean Debian 12: installs it with apt
# into a fresh copy of a minimal bookworm root, reads a sample log folder with
# solvanta-cli (info and render) and starts the two windowed programs under
# xvfb-run; checks the installed icons, the AppStream metainfo and the
# viewer's folder argument; then runs desktop-file-validate on the desktop
# entries and lintian on the package.
#
#   scripts/check-deb.sh [FILE.deb]     (default: build it with build-deb.sh)
#
# Run as root. The minimal root is made once with debootstrap into
# chroot/base (a few minutes and the network) and copied for every run, so
# each run starts clean. Not part of the test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
chroots="${QUORREL_CHROOT_DIR:-$root/chroot}"
base="$chroots/base"
run="$chroots/run"

[[ $(id -u) -eq 0 ]] || { echo "check-deb.sh needs root (debootstrap, chroot, mount)" >&2; exit 1; }

tools=()
command -v debootstrap >/dev/null || tools+=(debootstrap)
command -v desktop-file-validate >/dev/null || tools+=(desktop-file-utils)
command -v lintian >/dev/null || tools+=(lintian)
command -v appstreamcli >/dev/null || tools+=(appstream)
if ((${#tools[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tools[@]}"
fi

deb="${1:-}"
if [[ -z "$deb" ]]; then
  deb="$("$root/scripts/build-deb.sh" | tail -n 1)"
fi
deb="$(realpath "$deb")"
[[ -f "$deb" ]] || { echo "no package at $deb" >&2; exit 1; }

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The Debian mirror this machine's apt uses (one-line or deb822 sources).
mirror() {
  local uri
  uri="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
    | grep -v '^[[:space:]]*#' | grep -oE '(https?|file)://[^ ]+/debian/?( |$)' | grep -v -- '-security' | head -n 1 | tr -d ' ')" || true
  echo "${uri:-http://deb.debian.org/debian}"
}

if [[ ! -x "$base/bin/sh" ]]; then
  url="$(mirror)"
  echo "Making a minimal Debian 12 root in $base from $url"
  rm -rf "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "$url"
  mv "$base.tmp" "$base"
fi

# Mounts under the copy are undone before anything there is removed; a copy
# that still has one is left alone rather than deleted through it.
mounted_under() { awk -v p="$1/" 'index($2 "/", p) == 1 { print $2 }' /proc/mounts; }
unmount_run() {
  local m
  for m in "$run/dev/shm" "$run/dev/pts" "$run/proc"; do
    mountpoint -q "$m" 2>/dev/null && umount "$m"
  done
  return 0
}
remove_run() {
  unmount_run
  if [[ -n "$(mounted_under "$run")" ]]; then
    echo "still mounted under $run, not removing it:" >&2
    mounted_under "$run" >&2
    return 1
  fi
  rm -rf "$run"
}
trap 'unmount_run' EXIT

remove_run
cp -a "$base" "$run"
mount -t proc proc "$run/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$run/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$run/dev/shm"
cp -L /etc/resolv.conf "$run/etc/resolv.conf"
# No service of a package installed here may start.
printf '#!/bin/sh\nexit 101\n' > "$run/usr/sbin/policy-rc.d"
chmod 755 "$run/usr/sbin/policy-rc.d"
cp "$deb" "$run/tmp/"
in_root() { chroot "$run" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== apt-get install ./$(basename "$deb") in a clean Debian 12 root"
in_root apt-get update -qq
if in_root sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" > "$chroots/install.log" 2>&1; then
  pass "the package installs with its dependencies"
else
  tail -n 30 "$chroots/install.log"
  fail "apt-get install of the package"
fi
if grep -q dialout "$chroots/install.log"; then
  pass "the post-install text names the dialout group"
else
  fail "no post-install text about the dialout group"
fi

echo "== solvanta-cli info on a sample log folder"
sample="$run/tmp/sample-log"
mkdir -p "$sample"
printf '20.5.2025 12:0:0\r\n0.1 883.5\r\n1.1 884\r\n2.1 886.25\r\n' > "$sample/0000"
printf '20.5.2025 12:5:0\r\n0.1 890\r\n' > "$sample/0001"
printf 'test furnace\r\n' > "$sample/dirinfo"
if info="$(in_root solvanta-cli info /tmp/sample-log 2>&1)"; then
  echo "$info"
  if grep -qx 'files: 2' <<< "$info" && grep -qx 'readings: 4' <<< "$info" \
     && grep -qx 'max: 890' <<< "$info"; then
    pass "solvanta-cli info reads the sample log"
  else
    fail "solvanta-cli info printed something else"
  fi
else
  echo "$info"
  fail "solvanta-cli info exited with an error"
fi

if in_root solvanta-cli render /tmp/sample-log -o /tmp/plot.png > "$chroots/render.log" 2>&1 \
   && [[ "$(head -c 8 "$run/tmp/plot.png" | od -An -tx1 | tr -d ' ')" == 89504e470d0a1a0a ]]; then
  pass "solvanta-cli render draws the sample log without a display"
else
  cat "$chroots/render.log"
  fail "solvanta-cli render"
fi

echo "== the windowed programs under xvfb-run"
in_root apt-get install -y -qq --no-install-recommends xvfb xauth > "$chroots/xvfb.log" 2>&1 \
  || { tail -n 20 "$chroots/xvfb.log"; fail "installing xvfb in the root"; }
# Each should still be running after five seconds; timeout's 124 says it was.
for program in Quorrel Solvanta; do
  if [[ ! -x "$run/usr/bin/$program" ]]; then
    echo "SKIP: $program is not in this package"
    continue
  fi
  set +e
  in_root sh -c "cd /tmp && timeout 5 xvfb-run -a $program" > "$chroots/$program.log" 2>&1
  status=$?
  set -e
  if [[ $status -eq 124 ]]; then
    pass "$program starts and runs under Xvfb"
  else
    cat "$chroots/$program.log"
    fail "$program ended with status $status within five seconds"
  fi
done

echo "== pyrosim"
if in_root pyrosim --help > /dev/null 2>&1; then pass "pyrosim runs"; else fail "pyrosim --help"; fi

echo "== quorrel-record"
if in_root quorrel-record --help > /dev/null 2>&1; then pass "quorrel-record runs without a display"; else fail "quorrel-record --help"; fi
if in_root test -f /usr/lib/systemd/system/quorrel-record@.service; then
  pass "the unit template quorrel-record@.service is installed"
else
  fail "no quorrel-record@.service"
fi

echo "== desktop-file-validate"
for entry in "$root"/packaging/*.desktop; do
  if out="$(desktop-file-validate "$entry" 2>&1)" && [[ -z "$out" ]]; then
    pass "desktop-file-validate $(basename "$entry")"
  else
    echo "$out"
    fail "desktop-file-validate $(basename "$entry")"
  fi
done

echo "== installed icons and metainfo"
for program in Quorrel Solvanta; do
  icon="$(echo "$program" | tr 'A-Z' 'a-z')"
  for size in 16x16 32x32 48x48 64x64 128x128 scalable; do
    ext=png; [[ $size == scalable ]] && ext=svg
    if in_root test -f "/usr/share/icons/hicolor/$size/apps/$icon.$ext"; then
      pass "$program icon $size"
    else
      fail "$program icon $size missing"
    fi
  done
done
for metainfo in "$run"/usr/share/metainfo/*.metainfo.xml; do
  [[ -f "$metainfo" ]] || { fail "no metainfo installed"; break; }
  if out="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
    pass "appstreamcli validate $(basename "$metainfo")"
  else
    echo "$out"
    fail "appstreamcli validate $(basename "$metainfo")"
  fi
done
if in_root grep -qx 'Exec=Solvanta %f' /usr/share/applications/solvanta.desktop; then
  pass "the viewer's desktop entry takes a folder"
else
  fail "the viewer's desktop entry does not take %f"
fi

echo "== lintian"
set +e
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
lint=${PIPESTATUS[0]}
set -e
if [[ $lint -eq 0 ]]; then pass "lintian shows no error"; else fail "lintian reports errors"; fi

unmount_run
if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
