#!/usr/bin/env bash
# Builds the Debian package of the game in build-package/ and prints its name.
#   ./package.sh          build-package/varnok_<version>_<arch>.deb
# Install it with: sudo apt install ./build-package/varnok_*.deb
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
varnok_setup build-package -DCMAKE_INSTALL_PREFIX=/usr -DVARNOK_INSTALL_BINDIR=games -DVARNOK_TESTS=OFF -DVARNOK_BENCH=OFF
rm -f build-package/varnok_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/varnok_*.deb
