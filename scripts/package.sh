#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package kasapro_<version>_<arch>.deb in build/ (the till
# and its tools, no tests), proves it unpacked and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DKASAPRO_BUILD_TESTS=OFF
scripts/check-package.sh
lintian --info build/kasapro_*.deb || true
