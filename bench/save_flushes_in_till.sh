#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts what one F2 save costs the disk in the running till: the till runs
# under strace on a virtual screen with a window manager, a product is
# scanned, F2 and F2 (cash) save it, and the flushes and renames made from
# the first F2 until the movement file is there are listed and counted.
# Usage: bench/save_flushes_in_till.sh BIN_DIR   (BIN_DIR holds kasapro and kur)
set -uo pipefail

if [ "${1:-}" = "--inside" ]; then
  till=$2 trace=$3 mark=$4
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  strace -f -tt -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2 -o "$trace" \
    "$till/kasapro" >"$till/till.log" 2>&1 &
  till_pid=$!
  if ! timeout 60 xdotool search --sync --onlyvisible --name 'KASAPRO' >/dev/null; then
    echo "The sales window 'KASAPRO' did not show within 60 s" >&2
    exit 1
  fi
  sleep 3
  xdotool type --delay 20 8690000000017
  xdotool key Return
  sleep 2
  date +%H:%M:%S.%6N >"$mark"
  xdotool key F2
  sleep 1
  xdotool key F2
  for _ in $(seq 100); do
    ls "$till"/haraket/HR* >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  date +%H:%M:%S.%6N >>"$mark"
  # The till itself ends (strace would leave it running), then strace with it.
  pkill -P "$till_pid" 2>/dev/null
  wait "$till_pid" 2>/dev/null
  kill "$wm" 2>/dev/null
  exit 0
fi

bin=${1:?BIN_DIR}
for tool in xvfb-run openbox xdotool strace; do
  command -v "$tool" >/dev/null || { echo "$tool missing" >&2; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/kur" "$work/till" >/dev/null || exit 1
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside "$work/till" "$work/trace" "$work/mark"
ls "$work"/till/haraket/HR* >/dev/null 2>&1 || { echo "the sale was not saved" >&2; exit 1; }
from=$(head -1 "$work/mark") to=$(tail -1 "$work/mark")
awk -v s="$from" -v e="$to" '$2 >= s && $2 <= e && !/resumed>|unfinished/' "$work/trace" |
  sed -E 's/^[0-9]+ //' | tee "$work/save"
echo "flushes: $(grep -cE 'fsync|fdatasync|syncfs' "$work/save")  renames: $(grep -c rename "$work/save")"
