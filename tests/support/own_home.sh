#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test with a home, a config folder and a runtime folder of its
# own, made fresh and removed afterwards: tests never touch the user's
# autostart entry, last-used folder or sockets, and two checkouts on one
# account never meet. Usage: own_home.sh COMMAND [ARGS...]
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/kasapro-test-home.XXXXXX") || exit 1
trap 'chmod -R u+rwX "$home" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/run"
"$@"
