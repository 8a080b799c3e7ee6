#!/usr/bin/env bash
# Installs what is missing, builds a Release and makes the Debian package
# build-package/pagerprog_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/*.deb
