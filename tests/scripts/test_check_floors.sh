#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floor check on small made-up source trees: each case lays out files
# with the includes given, runs the check and compares its verdict and the
# line that names the fault.
set -uo pipefail

check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-floors.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | expected exit status | text the output must contain | files as "path>included path" separated by spaces
cases=(
  "downwards only|0||app/w.cpp>records/r.h records/r.h>printing/p.h printing/p.h>sales/s.h sales/s.h>config/c.h config/c.h>shell/x.h main.cpp>app/w.h"
  "own folder and bare names|0||sales/a.cpp>sales/a.h sales/a.h>b.h"
  "one way on one floor|0||register/a.cpp>records/r.h invoice/i.cpp>records/r.h"
  "sale up into records|1|sales/s.cpp includes records/r.h (sales is below records)|sales/s.cpp>records/r.h"
  "printing up into invoice|1|printing/p.h includes invoice/i.h (printing is below invoice)|printing/p.h>invoice/i.h"
  "feature folder up into app|1|customers/c.cpp includes app/w.h (customers is below app)|customers/c.cpp>app/w.h"
  "two folders both ways|1|records and register include each other|records/a.cpp>register/b.h register/b.cpp>records/a.h"
  "circle of three|1|round a circle|records/a.cpp>register/b.h register/b.cpp>invoice/c.h invoice/c.cpp>records/a.h"
  "folder without a floor|1|the folder extras has no floor|extras/e.cpp>shell/x.h"
)

failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r name status text files <<<"$row"
  tree="$work/${name// /_}"
  mkdir -p "$tree"
  for f in $files; do
    path="${f%%>*}"
    mkdir -p "$tree/$(dirname "$path")"
    printf '#include "%s"\n' "${f#*>}" >>"$tree/$path"
  done
  out="$("$check" "$tree" 2>&1)"
  got=$?
  if [ "$got" != "$status" ] || { [ -n "$text" ] && [[ "$out" != *"$text"* ]]; }; then
    printf 'FAIL %s: exit %s (wanted %s), output:\n%s\n' "$name" "$got" "$status" "$out"
    failed=1
  else
    printf 'PASS %s\n' "$name"
  fi
done
exit "$failed"
