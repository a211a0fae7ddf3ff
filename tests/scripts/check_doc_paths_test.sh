#!/usr/bin/env bash
# scripts/check-doc-paths.sh on a copy of the tree: it passes as the tree is,
# and fails, naming the line and the name, when a file the document names
# is moved away or the document names one the tree does not have.
#   check_doc_paths_test.sh <source root>
set -uo pipefail
src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

copy="$work/tree"
mkdir -p "$copy"
for dir in docs scripts platform logformat monitor viewer tools fuzz bench tests packaging; do
  cp -r "$src/$dir" "$copy/$dir"
done
doc="$copy/docs/architecture.md"
cp "$doc" "$work/doc"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() { bash "$copy/scripts/check-doc-paths.sh" "$copy" >"$work/out" 2>&1; }

if ! check; then
  fail "the unchanged tree fails:"; cat "$work/out" >&2
fi

# A file the document names, moved: the report names it.
mv "$copy/viewer/core/data/ordered_file_reader.cpp" "$work/moved.cpp"
if check; then
  fail "a moved file the document names passed"
elif ! grep -qF "names viewer/core/data/ordered_file_reader.cpp" "$work/out"; then
  fail "the moved file is not named:"; cat "$work/out" >&2
fi
mv "$work/moved.cpp" "$copy/viewer/core/data/ordered_file_reader.cpp"

# line written into the document | what the report must say
cases=(
  'see `viewer/core/data/no_such_file.h`|names viewer/core/data/no_such_file.h'
  'both in `platform/unique_fd.{h,cpp}`|names platform/unique_fd.cpp'
  'the `viewer/core/{data,nowhere}/log_loader.h` pair|names viewer/core/nowhere/log_loader.h'
  'a bare `no_such_helper.cpp`|names no_such_helper.cpp'
  'any of `platform/no_such.*`|names platform/no_such.*'
  'the folder `viewer/nowhere/`|names viewer/nowhere/'
)
for c in "${cases[@]}"; do
  IFS='|' read -r text expect <<<"$c"
  cp "$work/doc" "$doc"
  printf '%s\n' "$text" >>"$doc"
  line="$(wc -l <"$doc")"
  if check; then
    fail "\"$text\" passed"
  elif ! grep -qF "architecture.md:$line: $expect" "$work/out"; then
    fail "\"$text\": the report does not say \"$expect\" at line $line:"; cat "$work/out" >&2
  fi
done

# Placeholders, variables and words that are no names pass.
cp "$work/doc" "$doc"
printf '%s\n' 'a `viewer/core/<area>/`, `monitor/core/…`, `$XDG_STATE_HOME/quorrel/`, `kName`, `Run<Name>(const Args&)`' >>"$doc"
if ! check; then
  fail "placeholders were taken for names:"; cat "$work/out" >&2
fi

if ((failures)); then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "check-doc-paths: every missing name was reported"
