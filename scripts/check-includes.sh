#!/usr/bin/env bash
# Fails when a source file includes a project header that its layer may not
# see: a core including a widget file, the monitor and the viewer including
# each other, a tool including a program's widgets.
#   scripts/check-includes.sh [source root]      (default: this checkout)
# The rules are the table "Who may include whom" in docs/architecture.md
# (between the include-rules markers), read here as written there: each row
# names a folder (or one file) and the folders its files may include. A file
# belongs to the row with the longest path that starts its own path; so does
# every header it includes with quotes. A quoted project header outside
# every row is an error too, so that a new folder gets its row.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
doc=docs/architecture.md

rules="$(awk '
  /<!-- include-rules begin -->/ { on = 1; next }
  /<!-- include-rules end -->/ { on = 0 }
  on && /^\| `/ {
    n = split($0, cell, "|")
    row = cell[2]; gsub(/[` ]/, "", row)
    allowed = cell[n - 1]; gsub(/`/, "", allowed); gsub(/,/, " ", allowed)
    print row, allowed
  }' "$doc")"
if [[ -z "$rules" ]]; then
  echo "check-includes: no rules found between the include-rules markers of $doc" >&2
  exit 1
fi

# The top folders that rows name are the ones searched.
read -r -a tops <<<"$(awk '{ split($1, p, "/"); print p[1] }' <<<"$rules" | sort -u | tr '\n' ' ')"
for top in "${tops[@]}"; do
  [[ -e "$top" ]] || { echo "check-includes: $top named in $doc does not exist" >&2; exit 1; }
done

grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${tops[@]}" |
  awk -v rules="$rules" -v root="$root" '
    function rowOf(path,    r, best) {
      best = ""
      for (r in may) if (index(path, r) == 1 && length(r) > length(best)) best = r
      return best
    }
    BEGIN {
      n = split(rules, line, "\n")
      for (i = 1; i <= n; i++) {
        m = split(line[i], f, " ")
        may[f[1]] = " "
        for (j = 2; j <= m; j++) may[f[1]] = may[f[1]] f[j] " "
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      lineno = rest; sub(/:.*/, "", lineno)
      header = rest; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      from = rowOf(file)
      if (from == "") next
      to = rowOf(header)
      if (to == "") {
        # A quoted name that is no project path (none today) is left alone.
        if ((getline probe < (root "/" header)) < 0) next
        close(root "/" header)
        printf "check-includes: %s:%s includes %s, which no row of the table covers\n", file, lineno, header > "/dev/stderr"
        bad = 1
        next
      }
      if (index(may[from], " * ") || index(may[from], " " to " ")) next
      printf "check-includes: %s:%s includes %s: %s may not include %s\n", file, lineno, header, from, to > "/dev/stderr"
      bad = 1
    }
    END {
      if (bad) { print "check-includes: see \"Who may include whom\" in docs/architecture.md" > "/dev/stderr"; exit 1 }
    }'
echo "check-includes: every include follows the table in $doc"
