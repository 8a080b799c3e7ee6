#!/usr/bin/env bash
# Installs what is missing, builds a Release and makes the Debian package
# build-package/pagerprog_<version>-<release>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The hardening Debian builds its packages with (fortified functions, stack
# protector, full RELRO with immediate binding), as dpkg-buildflags gives it.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# A fresh tree, so the flags of an earlier configuration never linger.
rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
# No more compilers at once than the machine has cores.
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/*.deb
