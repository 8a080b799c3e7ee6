#!/usr/bin/env bash
# Full read and full write of the link alone (no window) against the cradle simulator with the real 40 ms
# tick, three times. Usage: bench/link.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target link_bench cradle-sim >/dev/null
for run in 1 2 3; do
  QT_QPA_PLATFORM=offscreen ./build-bench/link_bench
done
