#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one shop day on a virtual screen of its own.
# Usage: run_day.sh SHOP_DAY_BIN BUILD_BIN_DIR [shop_day options...]
# Exit 77: xvfb-run or xdotool is missing.
set -uo pipefail
driver=${1:?SHOP_DAY_BIN}
bin=${2:?BUILD_BIN_DIR}
shift 2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
# A display number of its own: other runs on the machine start at :99.
exec xvfb-run -a -n $((300 + RANDOM % 600)) -s "-screen 0 1280x800x24" "$driver" --bin "$bin" "$@"
