#!/usr/bin/env bash
# Installs what is missing, builds a Release and makes the Debian package
# build-package/pagerprog_<version>-<release>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/release-flags.sh
# A fresh tree, so the flags of an earlier configuration never linger.
rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
# No more compilers at once than the machine has cores.
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/*.deb
