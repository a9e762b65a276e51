#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from build/ and proves it without installing it: unpacks
# it with dpkg-deb -x, asks the unpacked till its version and lays out a
# program folder with the unpacked kasapro-kur; checks its licence file, and
# the package and its AppStream file with lintian and appstreamcli.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f kasapro_*.deb
cpack -G DEB >/dev/null
deb=$(ls kasapro_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/pkg"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/pkg/usr/bin/kasapro" --version)
expected="kasapro $(dpkg-deb -f "$deb" Version)"
if [ "$version" != "$expected" ]; then
  echo "Paketteki kasapro --version: '$version', beklenen '$expected'" >&2
  exit 1
fi
"$root/pkg/usr/bin/kasapro-kur" "$root/kasa" >/dev/null
for file in data.dbs param.tkm kasakopru kasadefteri Tsrm/default; do
  if [ ! -e "$root/kasa/$file" ]; then
    echo "Paketteki kasapro-kur $file kurmadı" >&2
    exit 1
  fi
done
copyright="$root/pkg/usr/share/doc/kasapro/copyright"
if ! grep -q '^License: GPL-3+$' "$copyright" 2>/dev/null; then
  echo "Paketin copyright dosyası GPL-3+ lisansını adlandırmıyor" >&2
  exit 1
fi
lintian --fail-on error,warning "$deb"
appstreamcli validate --no-net --explain \
  "$root/pkg/usr/share/metainfo/tr.kasapro.Kasapro.metainfo.xml" >/dev/null
echo "Paket: $deb ($version; kasapro-kur bir program klasörü kurdu)"
