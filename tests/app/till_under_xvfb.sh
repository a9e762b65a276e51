#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real till on a virtual screen, driven by keys the way a scanner and a
# cashier press them:
#  - with a window manager, the host connection fails at start and its
#    window opens by itself: a barcode scanned right after it still reaches
#    the sale (the saved movement file holds it);
#  - the sales window covers the screen, with and without a window manager,
#    at 1280x800 and 1024x768;
#  - with a window manager, Ctrl+B closes the connection window;
#  - a 9-digit total and an e-invoice customer never push the window past
#    the screen (a screenshot of it: SHOT_DIR); quantities typed at a
#    cashier's speed are quantities, not scans;
#  - after the cash sale a screenshot shows the change (SHOT_DIR, to look at).
# Usage: till_under_xvfb.sh BIN_DIR [SHOT_DIR]. Exit 77: a tool is missing.
set -uo pipefail

if [ "${1:-}" = "--inside" ]; then
  shift
  till=$1 wm=$2 size=$3 shots=$4 barcode=$5
  pids=()
  cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
  trap cleanup EXIT
  # Every wait has a bound and says what it waited for: "wait_for TENTHS
  # WHAT COMMAND..." tries COMMAND every 0.1 s.
  wait_for() {
    local tenths=$1 what=$2
    shift 2
    for _ in $(seq "$tenths"); do
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "gave up after $((tenths / 10)) s waiting for $what"
    return 1
  }
  if [ "$wm" = wm ]; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
  fi
  "$till/kasapro" >"$till/till.log" 2>&1 &
  pids+=($!)
  # The sales window, then (with the failing host) the connection window.
  wait_for 300 "the sales window (a visible window named KASAPRO)" \
    xdotool search --onlyvisible --name 'KASAPRO' || exit 1
  sales=$(xdotool search --onlyvisible --name 'KASAPRO' 2>/dev/null | head -1)
  [ -n "$sales" ] || { echo "the sales window went away"; exit 1; }
  if [ "$wm" = wm ]; then
    wait_for 100 "the connection window (BAĞLANTI)" \
      xdotool search --onlyvisible --name 'BAĞLANTI' || exit 1
  else
    sleep 2
  fi
  # The scan, right after the window that opened by itself.
  xdotool type --delay 20 "$barcode"
  xdotool key Return
  sleep 1
  # Where the window is and how large, against the screen.
  eval "$(xdotool getwindowgeometry --shell "$sales")"
  want_w=${size%x*} want_h=${size#*x}
  echo "window ${WIDTH}x${HEIGHT} at ${X},${Y} on ${size}"
  if [ "$WIDTH" -lt $((want_w - 20)) ] || [ "$HEIGHT" -lt $((want_h - 80)) ]; then
    echo "the sales window does not cover the screen"
    exit 1
  fi
  if [ "$wm" = wm ]; then
    xdotool key ctrl+b
    for _ in $(seq 50); do
      xdotool search --onlyvisible --name 'BAĞLANTI' >/dev/null 2>&1 || break
      sleep 0.1
    done
    if xdotool search --onlyvisible --name 'BAĞLANTI' >/dev/null 2>&1; then
      echo "Ctrl+B did not close the connection window"
      exit 1
    fi
  fi
  # A quantity of 99999999 (a 9-digit total) typed as a cashier types, and
  # an e-invoice customer: the window stays on the screen.
  xdotool key F3
  sleep 1
  xdotool type --delay 150 99999999
  xdotool key Return
  sleep 0.5
  xdotool key ctrl+e
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$sales")"
  echo "with a 9-digit total and an e-invoice customer: ${WIDTH}x${HEIGHT} at ${X},${Y}"
  if [ "$WIDTH" -gt "$want_w" ] || [ "$HEIGHT" -gt "$want_h" ] || [ "$X" -lt 0 ]; then
    echo "the sales window grew past the screen"
    exit 1
  fi
  [ -n "$shots" ] && import -window root "$shots/till-$wm-$size-big.png"
  xdotool key ctrl+e
  # Back to one, so the sale fits the movement file's amount field.
  xdotool key F3
  sleep 1
  xdotool type --delay 150 1
  xdotool key Return
  sleep 0.3
  # F2, then F2 (cash) in the record-type dialog: the sale is written.
  xdotool key F2
  sleep 1
  xdotool key F2
  wait_for 150 "the movement file in $till/haraket" compgen -G "$till/haraket/HR*" || exit 1
  sleep 0.5
  [ -n "$shots" ] && import -window root "$shots/till-$wm-$size.png"
  exit 0
fi

# The till on the virtual screen itself, whatever the caller's platform.
export QT_QPA_PLATFORM=xcb
bin=${1:?BIN_DIR}
shots=${2:-}
for tool in xvfb-run openbox xdotool sqlite3 import timeout; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
barcode=8690000000017
status=0
for wm in wm nowm; do
  for size in 1280x800 1024x768; do
    till="$work/$wm-$size"
    "$bin/kur" "$till" --host >/dev/null || exit 1
    # A host that cannot be reached: the connection window opens at start.
    sqlite3 "$till/data.dbs" "update server set server='Driver=YokBoyleBirSurucu;Database=x'"
    # Bounded as a whole too: a display that never comes up must not hang the run.
    timeout -k 5 90 xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inside "$till" "$wm" "$size" "$shots" "$barcode"
    rc=$?
    if [ "$rc" -ne 0 ]; then
      [ "$rc" -eq 124 ] && echo "gave up after 90 s: the till under Xvfb did not finish ($wm $size)"
      echo "FAIL $wm $size"; status=1; continue
    fi
    if ! grep -qa "$barcode" "$till"/haraket/HR*; then
      echo "FAIL $wm $size: the scanned barcode is not in the saved sale"; status=1; continue
    fi
    if ! grep -qa "^03-TOP-10,00 " "$till"/haraket/HR*; then
      echo "FAIL $wm $size: the sale was not saved with the quantity typed last"; status=1; continue
    fi
    echo "ok $wm $size"
  done
done
exit $status
