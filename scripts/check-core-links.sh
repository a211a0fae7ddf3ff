#!/usr/bin/env bash
# Fails when a library named *_core links Qt Widgets, directly or through
# the libraries it links: the cores must run without a window system.
#   scripts/check-core-links.sh [build folder]      (default build/)
# Reads the link graph that CMake writes for the configured build
# (cmake --graphviz) and follows every library each core links, all the
# way down.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${QUORREL_BUILD_DIR:-$root/build}}"
graphs="$(mktemp -d)"
trap 'rm -rf "$graphs"' EXIT

cmake --graphviz="$graphs/links.dot" "$build" >/dev/null
# Each link is written as: "nodeA" -> "nodeB" ... // from -> to
awk '
  /\[ label = "[A-Za-z0-9_]+_core", shape = octagon \]/ {
    match($0, /label = "[A-Za-z0-9_]+_core"/)
    cores[substr($0, RSTART + 9, RLENGTH - 10)] = 1
  }
  / -> / && /\/\/ / {
    split(substr($0, index($0, "// ") + 3), e, " -> ")
    links[e[1]] = links[e[1]] " " e[2]
  }
  END {
    n = 0; bad = 0
    for (core in cores) {
      n++
      delete seen; delete via
      queue[1] = core; head = 1; tail = 1; seen[core] = 1
      while (head <= tail) {
        lib = queue[head++]
        if (lib == "Qt6::Widgets") {
          path = lib
          for (p = via[lib]; p != ""; p = via[p]) path = p " -> " path
          print "check-core-links: " core " links Qt Widgets (" path ")" > "/dev/stderr"
          bad = 1
          break
        }
        m = split(links[lib], next_, " ")
        for (i = 1; i <= m; i++) {
          if (!(next_[i] in seen)) { seen[next_[i]] = 1; via[next_[i]] = lib; queue[++tail] = next_[i] }
        }
      }
    }
    if (n == 0) { print "check-core-links: no *_core library found" > "/dev/stderr"; exit 1 }
    if (!bad) print "check-core-links: " n " core libraries, none links Qt Widgets"
    exit bad
  }' "$graphs/links.dot"
