#!/usr/bin/env bash
# scripts/check-includes.sh on a copy of the tree: it passes as the tree is,
# and fails, naming the file and the rule, on each forbidden include written
# into the copy (and on a header in a folder the table does not know).
#   check_includes_test.sh <source root>
set -uo pipefail
src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

copy="$work/tree"
mkdir -p "$copy"
for dir in docs scripts platform logformat monitor viewer tools fuzz bench tests; do
  cp -r "$src/$dir" "$copy/$dir"
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! bash "$copy/scripts/check-includes.sh" "$copy" >"$work/out" 2>&1; then
  fail "the unchanged tree fails:"; cat "$work/out" >&2
fi

# file | include written at its end | what the report must say
cases=(
  "monitor/core/session/session_control.cpp|monitor/gui/quorrel_dlg.h|monitor/core/ may not include monitor/gui/"
  "viewer/core/display/view_core.cpp|viewer/gui/solvanta_view.h|viewer/core/ may not include viewer/gui/"
  "viewer/core/data/log_loader.cpp|monitor/core/acquisition/reading_buffer.h|viewer/core/ may not include monitor/core/"
  "monitor/gui/quorrel_dlg.cpp|viewer/gui/open_fld.h|monitor/gui/ may not include viewer/gui/"
  "tools/solvanta-cli/main.cpp|viewer/gui/solvanta_view.h|tools/ may not include viewer/gui/"
  "tools/pyrosim/main.cpp|platform/qt/qt_prompts.h|tools/ may not include platform/qt/"
  "platform/dir_listing.cpp|logformat/logformat.h|platform/ may not include logformat/"
  "logformat/logformat.h|viewer/core/data/solvanta_doc.h|logformat/ may not include viewer/core/"
  "viewer/core/data/log_loader.h|viewer/unknown/thing.h|no row of the table covers"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file header expect <<<"$c"
  target="$copy/$file"
  cp "$target" "$work/saved"
  if [[ "$header" == viewer/unknown/* ]]; then
    mkdir -p "$copy/$(dirname "$header")" && : >"$copy/$header"
  fi
  printf '#include "%s"\n' "$header" >>"$target"
  if bash "$copy/scripts/check-includes.sh" "$copy" >"$work/out" 2>&1; then
    fail "$file including $header passed"
  elif ! grep -qF "$file:" "$work/out" || ! grep -qF "$expect" "$work/out"; then
    fail "$file including $header: the report does not say \"$expect\":"; cat "$work/out" >&2
  fi
  cp "$work/saved" "$target"
  rm -rf "$copy/viewer/unknown"
done

if ((failures)); then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "check-includes: every forbidden include was reported"
