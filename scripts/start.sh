#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds the till and its tools (no tests),
# lays out a demo program folder in demo/ (kept between runs) and starts the
# till on it, with the cash book service beside it for as long as the till
# runs. A new demo folder has the register link on: the till pairs with the
# register simulator at start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DKASAPRO_BUILD_TESTS=OFF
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
# The till sends cash book entries (Ctrl+K) to port 3355 of the demo's
# kasadefterip, 127.0.0.1; the port is the till's own and cannot move.
log=$(mktemp)
demo/kasadefteri --adres 127.0.0.1 --port 3355 >"$log" 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; rm -f "$log"' EXIT
# Its first line says it listens; a port held by another program ends it at once.
for _ in $(seq 30); do
  grep -q dinleniyor "$log" && break
  grep -q Dinlenemiyor "$log" && break
  sleep 0.1
done
if ! grep -q dinleniyor "$log"; then
  echo "Port 3355 başka bir program tarafından kullanılıyor: demo kasa defteri servisi başlatılamadı."
  echo "  $(cat "$log")"
  echo "Kasa yine de açılıyor; Kasa Defteri (Ctrl+K) kayıtları 3355'i dinleyen programa gider."
  echo "Portu kullananı görmek için: ss -ltnp 'sport = :3355'"
fi
demo/kasapro
