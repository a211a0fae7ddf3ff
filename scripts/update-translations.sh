#!/usr/bin/env bash
# Brings the programs' English translation files up to date with the texts
# in the source: lupdate adds new texts (to be translated by hand in the
# .ts) and drops texts the source no longer has. With --check it changes
# nothing and fails when a .ts is not up to date with the source or holds a
# text without a finished translation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="$(command -v lupdate-qt6 || true)"
[[ -n "$lupdate" ]] || lupdate=/usr/lib/qt6/bin/lupdate
[[ -x "$lupdate" ]] || { echo "lupdate not found (package qt6-l10n-tools)" >&2; exit 1; }

check=false
[[ "${1:-}" == "--check" ]] && check=true

# Core texts are marked with QUORREL_TR_NOOP and translated by
# platform::Translate, spelled so that lupdate reads them as Qt's own.
options=(-silent -no-obsolete -locations none -source-language ru -target-language en
  -extensions cpp,h -tr-function-alias "QT_TRANSLATE_NOOP+=QUORREL_TR_NOOP,translate+=Translate,translate+=TranslateFormat")

# The program's .ts and the folders its texts come from.
programs=(
  "monitor/resources/quorrel_en.ts:platform logformat monitor"
  "viewer/resources/solvanta_en.ts:platform logformat viewer"
)

# Files whose texts are not marked for translation yet.
pending=()

failures=0
tmp="$(mktemp -d "${TMPDIR:-/tmp}/quorrel-ts.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
for entry in "${programs[@]}"; do
  ts="${entry%%:*}"
  read -r -a folders <<< "${entry#*:}"
  target="$root/$ts"
  if $check; then
    target="$tmp/$(basename "$ts")"
    cp "$root/$ts" "$target" 2>/dev/null || : > "$target"
  fi
  (cd "$root" && "$lupdate" "${options[@]}" "${folders[@]}" -ts "$target")
  if $check; then
    if ! cmp -s "$root/$ts" "$target"; then
      echo "FAIL: $ts is not up to date with the source (run scripts/update-translations.sh):"
      diff -u "$root/$ts" "$target" | head -40
      failures=$((failures + 1))
    fi
  fi
  if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$target"; then
    echo "FAIL: $ts has texts without a finished translation (above)"
    failures=$((failures + 1))
  fi
done
if $check; then
  skips=()
  for file in "${pending[@]}"; do skips+=(--skip "$file"); done
  specs=()
  for entry in "${programs[@]}"; do
    read -r -a folders <<< "${entry#*:}"
    specs+=("${entry%%:*}:$(IFS=,; echo "${folders[*]}")")
  done
  if ! python3 "$root/scripts/check-untranslated.py" "$root" "${skips[@]}" "${specs[@]}"; then
    echo "FAIL: texts above are not marked for translation"
    failures=$((failures + 1))
  fi
fi
((failures == 0))
