#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the demo need.
# Safe to run again: quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-multimedia-dev
  libsqlite3-dev unixodbc-dev tdsodbc libsqliteodbc
  postgresql odbc-postgresql
  libbenchmark-dev librapidcheck-dev
  xvfb xauth poppler-utils fonts-dejavu-core libqt6svg6 qt6-translations-l10n
  openbox xdotool imagemagick sqlite3
  dpkg-dev file lintian appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "Kuruluyor: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The host connection reaches SQL Server through the FreeTDS ODBC driver,
# the demo and tests reach SQLite files through SQLite3 and a networked
# PostgreSQL server of the tests' own through "PostgreSQL Unicode"; each must
# be known to the driver manager (the packages register them unless told not to).
drivers=$(odbcinst -q -d 2>/dev/null || true)
if ! grep -qx '\[FreeTDS\]' <<<"$drivers"; then
  $SUDO odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi
if ! grep -qx '\[SQLite3\]' <<<"$drivers"; then
  $SUDO odbcinst -i -d -f /usr/share/sqliteodbc/unixodbc.ini >/dev/null
fi
if ! grep -qx '\[PostgreSQL Unicode\]' <<<"$drivers"; then
  $SUDO odbcinst -i -d -f /usr/share/psqlodbc/odbcinst.ini.template >/dev/null
fi
