#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the folders of src/ include each other only downwards:
#
#   main.cpp
#   app
#   records  register  customers  cashbook  invoice
#   printing
#   sales
#   config
#   shell
#
# A file may include its own folder and any folder on a lower floor. Folders
# on the same floor may include each other one way only, and never round in
# a circle. Every include that breaks this is listed; the exit status is 1.
#
# It also checks that no money passes through a double on the register
# road (the flow, its journal and panel, the checkout, the takings, the sale
# finisher and recorder, the register simulator): money is Money there; a
# line that hands an amount to a text or a widget says so with "// edge".
#
# Usage: scripts/check-floors.sh [SRC_DIR]   (default: src/ of this checkout)
set -euo pipefail

src="${1:-$(dirname "$0")/../src}"
if [ ! -d "$src" ]; then
  echo "check-floors: no folder $src" >&2
  exit 2
fi

floors="shell=1 config=2 sales=3 printing=4 records=5 register=5 customers=5 cashbook=5 invoice=5 app=6 main=7"

money_files() {
  find "$1/register" -type f \( -name '*.cpp' -o -name '*.h' \)
  for f in records/checkout records/register_takings app/sale_finisher app/sale_recorder; do
    ls "$1/$f".cpp "$1/$f".h 2>/dev/null
  done
  ls "$1"/../tools/kasakopru/register_simulator.* 2>/dev/null
}
money=$(money_files "$src" | sort | xargs grep -nHwE 'double|llround|parseOr' 2>/dev/null |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | grep -v '// edge' || true)
if [ -n "$money" ]; then
  echo "check-floors: money held as a double on the register road (use Money, or mark a text edge with // edge):"
  echo "$money" | sed 's/^/  /'
  money_bad=1
else
  money_bad=0
fi

cd "$src"
# One line per include of another folder: "file<TAB>included path".
find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print | sed 's|^\./||' | sort |
while IFS= read -r file; do
  sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*/[^"]*\)".*|\1|p' "$file" |
    while IFS= read -r inc; do printf '%s\t%s\n' "$file" "$inc"; done
done |
awk -F'\t' -v floors="$floors" '
function folderOf(path,    parts) {
    if (index(path, "/") == 0)
        return "main"
    split(path, parts, "/")
    return parts[1]
}
# Depth-first walk of the same-floor edges; a folder met again while it is
# still on the path closes a circle.
function visit(f, path,    g) {
    state[f] = 1
    for (g in folders) {
        if (!((f SUBSEP g) in edge))
            continue
        if (state[g] == 1 && !((g SUBSEP f) in edge)) {
            circle = circle "\n  " path " -> " g
        } else if (state[g] == 0) {
            visit(g, path " -> " g)
        }
    }
    state[f] = 2
}
BEGIN {
    n = split(floors, pairs, " ")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        floor[kv[1]] = kv[2]
    }
    bad = 0
}
{
    from = folderOf($1)
    to = folderOf($2)
    if (from == to)
        next
    if (!(from in floor)) {
        unknown[from] = unknown[from] "\n  " $1
        next
    }
    if (!(to in floor)) {
        # An include of a folder that is not one of src/ (a system or Qt
        # header written with quotes) says nothing about the floors.
        next
    }
    if (floor[to] > floor[from]) {
        up = up "\n  " $1 " includes " $2 " (" from " is below " to ")"
        bad = 1
    } else if (floor[to] == floor[from]) {
        if (!((from SUBSEP to) in edge))
            first[from, to] = $1 " includes " $2
        edge[from, to] = 1
        folders[from] = 1
        folders[to] = 1
    }
}
END {
    for (f in unknown) {
        printf "check-floors: the folder %s has no floor; give it one in scripts/check-floors.sh:%s\n", f, unknown[f]
        bad = 1
    }
    if (up != "")
        printf "check-floors: includes that run up the floors:%s\n", up
    for (key in edge) {
        split(key, ft, SUBSEP)
        if (ft[1] < ft[2] && ((ft[2] SUBSEP ft[1]) in edge)) {
            printf "check-floors: %s and %s include each other:\n  %s\n  %s\n", ft[1], ft[2], first[ft[1], ft[2]], first[ft[2], ft[1]]
            bad = 1
        }
    }
    circle = ""
    for (f in folders)
        if (state[f] == 0)
            visit(f, f)
    if (circle != "") {
        printf "check-floors: folders of one floor that include each other round a circle:%s\n", circle
        bad = 1
    }
    exit bad
}
'
[ "$money_bad" = 0 ]
