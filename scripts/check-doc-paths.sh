#!/usr/bin/env bash
# Fails when docs/architecture.md names a file or folder that the tree does
# not have, so that a moved or renamed file cannot leave the map behind.
#   scripts/check-doc-paths.sh [source root]      (default: this checkout)
# Read as names: every `quoted` word that holds a "/" or ends in .h, .cpp,
# .sh or .py. One with a folder must end a path of the tree
# (`viewer/gui/open_fld.h`, or `resources/resource_ids.h` as the end of
# one); a bare file name must be some file's name. `name.{h,cpp}` names
# each of its files, `name.*` at least one. Words with a placeholder
# (<area>, …) or a variable ($HOME) are left alone.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
doc=docs/architecture.md
[[ -f "$doc" ]] || { echo "check-doc-paths: $doc is missing" >&2; exit 1; }

tops=()
for top in platform logformat monitor viewer tools tests bench fuzz scripts packaging docs; do
  [[ -d "$top" ]] && tops+=("$top")
done
# Every file, and every folder with its trailing "/".
paths="$(find "${tops[@]}" \( -type d -printf '%p/\n' \) -o -printf '%p\n')"

# Each name the document gives, as "line<TAB>name".
names=""
lineno=0
while IFS= read -r line || [[ -n "$line" ]]; do
  lineno=$((lineno + 1))
  rest="$line"
  while [[ "$rest" =~ \`([^\`]+)\`(.*) ]]; do
    word="${BASH_REMATCH[1]}"
    rest="${BASH_REMATCH[2]}"
    [[ "$word" =~ ^[A-Za-z0-9_./{},*-]+$ ]] || continue
    [[ "$word" == */* || "$word" =~ \.(h|cpp|sh|py)(\})?$ || "$word" =~ \.\{[a-z,]+\}$ ]] || continue
    # Each {a,b} group in turn.
    pending=("$word")
    while ((${#pending[@]})); do
      w="${pending[0]}"
      pending=("${pending[@]:1}")
      if [[ "$w" =~ ^([^{]*)\{([^}]*)\}(.*)$ ]]; then
        head="${BASH_REMATCH[1]}" tail="${BASH_REMATCH[3]}"
        IFS=',' read -r -a alternatives <<<"${BASH_REMATCH[2]}"
        for a in "${alternatives[@]}"; do pending+=("$head$a$tail"); done
      else
        names+="$lineno"$'\t'"$w"$'\n'
      fi
    done
  done
done <"$doc"

# A name is found when it is a path of the tree or the end of one after a
# "/"; "name.*" when some path starts with "name.".
missing="$(awk -F'\t' '
  NR == FNR { path[$0] = 1; n = split($0, part, "/"); tail = ""
              for (i = n; i > 1; --i) { tail = (i == n ? part[i] : part[i] "/" tail); end[tail] = 1 }
              if (substr($0, length($0)) == "/") { end[part[n - 1] "/"] = 1 }
              all[NR] = $0; count = NR; next }
  $2 ~ /\.\*$/ { p = substr($2, 1, length($2) - 1); ok = 0
                 for (i = 1; i <= count; ++i) if (index(all[i], p) == 1) { ok = 1; break }
                 if (!ok) print; next }
  !($2 in path) && !($2 in end) { print }' <(printf '%s\n' "$paths") <(printf '%s' "$names"))"

if [[ -n "$missing" ]]; then
  while IFS=$'\t' read -r at name; do
    echo "$doc:$at: names $name, which the tree does not have" >&2
  done <<<"$missing"
  echo "check-doc-paths: $(wc -l <<<"$missing") name(s) in $doc not found; fix the document or the tree" >&2
  exit 1
fi
echo "check-doc-paths: every file and folder $doc names exists"
