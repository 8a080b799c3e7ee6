#!/usr/bin/env bash
# Installs what is missing, builds pagerprog and starts it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build --target pagerprog cradle-sim
exec ./build/pagerprog
