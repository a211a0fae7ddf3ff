#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run the
# programs, and to fuzz them (clang with libFuzzer). Run as root; does
# nothing when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-translations-l10n qt6-l10n-tools libx11-dev
  librsvg2-bin poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libmosquitto-dev mosquitto openssl
  locales tzdata xvfb xauth fonts-dejavu-core desktop-file-utils
  util-linux systemd
  openbox xdotool x11-utils x11-apps dbus-daemon at-spi2-core python3 python3-pyatspi
  python3-dbus python3-gi
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]} (run this script as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check that numbers keep their full stop under these locales, and
# run the programs in English under en_US.UTF-8. A fresh Debian 12 has only
# C, C.UTF-8 and POSIX; the programs choose their language from the
# variables alone, so this only spares Qt's warning about a missing locale.
need_locales=()
for l in ru_RU.UTF-8 cs_CZ.UTF-8 en_US.UTF-8; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || need_locales+=("$l")
done
if ((${#need_locales[@]})) && [[ $(id -u) -eq 0 ]]; then
  for l in "${need_locales[@]}"; do
    sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" >> /etc/locale.gen
  done
  locale-gen >/dev/null
fi
