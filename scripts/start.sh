#!/usr/bin/env bash
# Installs what the build needs, builds, lays out a demo program folder in
# demo/ (kept between runs) and starts the till on it, with the cash book
# service beside it for as long as the till runs. A new demo folder has the
# register link on: the till pairs with the register simulator at start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ ! -f demo/data.dbs ]; then
  build/bin/kur demo --yazarkasa --host
else
  cp build/bin/kasapro demo/kasapro
  cp build/bin/kasadefteri demo/kasadefteri
  cp build/bin/kasakopru demo/kasakopru
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Ekran bulunamadı (DISPLAY boş): kasiyer penceresi açılamıyor."
  echo "Ekransız bir makinede sanal ekranla çalıştırın:"
  echo "  xvfb-run -a -s '-screen 0 1280x800x24' scripts/start.sh"
  exit 1
fi
# The demo's param.tkm sends cash book entries (Ctrl+K) to 127.0.0.1, port 3355.
demo/kasadefteri --adres 127.0.0.1 --port 3355 &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT
demo/kasapro
