#!/usr/bin/env bash
# Installs the build folder $1 into a temporary prefix and checks the tree:
# bin/ holds exactly the programs given after it (no tests, no pyroread);
# every program has a manual page that formats without warnings; every
# desktop entry is valid, starts an installed program and names an icon that
# is there at 16 to 128 pixels and scalable; each has AppStream metainfo that
# validates and names it; the viewer's entry takes a folder; the windowed
# programs' English translations are there.
set -uo pipefail
build="$1"
shift
expected=("$@")

prefix="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$prefix.log"

# bin/: the expected programs and nothing else.
installed="$(cd "$prefix/bin" 2>/dev/null && ls | sort | tr '\n' ' ')"
wanted="$(printf '%s\n' "${expected[@]}" | sort | tr '\n' ' ')"
[[ "$installed" == "$wanted" ]] || fail "bin/ holds [$installed], expected [$wanted]"
for program in "${expected[@]}"; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done

# A manual page for every program, formatted with warnings as failures.
for program in "${expected[@]}"; do
  page="$prefix/share/man/man1/$program.1.gz"
  if [[ ! -f "$page" ]]; then
    fail "no manual page for $program"
    continue
  fi
  if command -v groff > /dev/null && command -v preconv > /dev/null; then
    warnings="$(gzip -dc "$page" | preconv -e UTF-8 | groff -t -man -ww -z -Tutf8 2>&1)"
    [[ -z "$warnings" ]] || fail "$program.1: $warnings"
  fi
done

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

shopt -s nullglob
entries=("$prefix"/share/applications/*.desktop)
shopt -u nullglob
for entry in "${entries[@]}"; do
  name="$(basename "$entry")"
  if command -v desktop-file-validate > /dev/null; then
    out="$(desktop-file-validate "$entry" 2>&1)"
    [[ -z "$out" ]] || fail "$name: $out"
  fi
  exec_line="$(sed -n 's/^Exec=//p' "$entry")"
  if [[ "$exec_line" == Solvanta* && "$exec_line" != "Solvanta %f" ]]; then
    fail "$name starts \"$exec_line\"; the viewer's entry takes a folder: Solvanta %f"
  fi
  [[ -x "$prefix/bin/${exec_line%% *}" ]] || fail "$name starts \"$exec_line\", which is not installed"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
  [[ -f "$svg" ]] && grep -q '<svg' "$svg" || fail "$name: no scalable icon $icon"
  metainfo="$(grep -l "<launchable type=\"desktop-id\">$name</launchable>" "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null)"
  if [[ -z "$metainfo" ]]; then
    fail "$name: no AppStream metainfo launches it"
  elif command -v appstreamcli > /dev/null; then
    out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "$(basename "$metainfo"): $out"
    grep -q '<screenshot type="default">' "$metainfo" || fail "$(basename "$metainfo"): no screenshot"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "$(basename "$metainfo"): licence is not MIT"
  fi
  for size in 16 32 48 64 128; do
    picture="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [[ ! -f "$picture" ]]; then
      fail "$name: no icon $icon at ${size}x${size}"
    elif [[ "$(png_size "$picture")" != "${size}x${size}" ]]; then
      fail "$name: icon $icon in ${size}x${size} is $(png_size "$picture")"
    fi
  done
done

# The package's licence.
grep -qx 'License: MIT' "$prefix/share/doc/quorrel/copyright" 2>/dev/null || fail "copyright does not give the MIT licence"

# Every windowed program has its desktop entry.
for program in Quorrel Solvanta; do
  if [[ " ${expected[*]} " == *" $program "* ]] \
     && ! grep -qxE "Exec=$program( %f)?" "$prefix"/share/applications/*.desktop 2>/dev/null; then
    fail "no desktop entry starts $program"
  fi
done

# Every windowed program has its English texts where it looks for them from
# bin/, a translation file Qt can load (the "qm" magic number first).
for program in Quorrel Solvanta; do
  if [[ " ${expected[*]} " == *" $program "* ]]; then
    qm="$prefix/share/quorrel/translations/${program,,}_en.qm"
    [[ "$(od -An -tx1 -N4 "$qm" 2>/dev/null | tr -d ' ')" == "3cb86418" ]] || fail "no English translation $qm"
  fi
done

# The recording station's unit template passes systemd's own check, run on
# an instance of it that starts the installed program; its user is made by
# sysusers.d and an example options file comes with it.
if [[ " ${expected[*]} " == *" quorrel-record "* ]]; then
  unit="$prefix/lib/systemd/system/quorrel-record@.service"
  if [[ ! -f "$unit" ]]; then
    fail "no unit template quorrel-record@.service"
  else
    grep -q '^ExecStart=/usr/bin/quorrel-record ' "$unit" || fail "the unit does not start /usr/bin/quorrel-record"
    grep -qx 'EnvironmentFile=/etc/quorrel/%i.conf' "$unit" || fail "the unit's instance does not name /etc/quorrel/<instance>.conf"
    grep -qx 'SupplementaryGroups=dialout' "$unit" || fail "the unit's user is not in dialout"
    grep -qx 'Restart=on-failure' "$unit" || fail "the unit does not restart on failure"
    if command -v systemd-analyze > /dev/null; then
      mkdir -p "$prefix/verify"
      sed "s#/usr/bin/quorrel-record#$prefix/bin/quorrel-record#" "$unit" > "$prefix/verify/quorrel-record@example.service"
      out="$(systemd-analyze verify --man=no "$prefix/verify/quorrel-record@example.service" 2>&1)" \
        || fail "systemd-analyze verify: $out"
      [[ -z "$out" ]] || fail "systemd-analyze verify: $out"
    fi
  fi
  grep -qx 'm quorrel dialout' "$prefix/lib/sysusers.d/quorrel.conf" 2>/dev/null || fail "no sysusers.d entry for the station's user"
  [[ -f "$prefix/share/doc/quorrel/examples/station.conf" ]] || fail "no example options file"
fi

if ((failures)); then
  echo "$failures problem(s) in the install tree"
  exit 1
fi
echo "install tree: ${expected[*]}, manual pages, ${#entries[@]} desktop entries, icons, metainfo"
