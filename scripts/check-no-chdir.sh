#!/usr/bin/env bash
# Fails when a program source changes the process's current directory
# outside the dialogs whose visible behaviour depends on it: the monitor's
# folder browser and folder selection, the viewer's open dialog, and the
# listing helpers they use. Everything else takes its folder as a value.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

allowed=(
  monitor/core/windows/folder_browser.cpp
  monitor/core/windows/log_folder_selection.cpp
  platform/dir_listing.cpp
  platform/dir_listing.h
  platform/folder_browsing.cpp
  viewer/gui/open_fld.cpp
)

# chdir, fchdir, the platform's SetCurrentDirectory, and the setter form of
# std::filesystem::current_path (one with an argument).
pattern='\b(f?chdir|SetCurrentDirectory)[[:space:]]*\(|current_path[[:space:]]*\([[:space:]]*[^)[:space:]]'

found=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  skip=0
  for ok in "${allowed[@]}"; do [[ "$file" == "$ok" ]] && skip=1; done
  if [[ $skip == 0 ]]; then
    echo "check-no-chdir: $hit" >&2
    found=1
  fi
done < <(grep -rnE --include='*.cpp' --include='*.h' "$pattern" bench logformat monitor platform tools viewer || true)

if [[ $found != 0 ]]; then
  echo "check-no-chdir: the current directory is changed outside the folder dialogs (see ${allowed[*]})" >&2
  exit 1
fi
