#!/usr/bin/env bash
# Soak: the link alone against the simulator with the real tick, 200 full
# reads and 200 full writes in one run (memory, descriptors, threads before
# and after, the longest tick); then the window's idle CPU use over 60 s,
# without and with a cradle attached. Usage: bench/soak.sh [rounds] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
seconds=${2:-60}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target link_bench cradle-sim pagerprog >/dev/null

QT_QPA_PLATFORM=offscreen ./build-bench/link_bench --soak "$rounds"

# CPU seconds of a process (user + system), from /proc.
cpu() { awk '{ printf "%.2f", ($14 + $15) / '"$(getconf CLK_TCK)"' }' "/proc/$1/stat"; }

idle() { # label, extra ports
  local config; config=$(mktemp -d)
  XDG_CONFIG_HOME=$config PAGERPROG_EXTRA_PORTS=$2 xvfb-run -a ./build-bench/pagerprog >/dev/null 2>&1 &
  local runner=$!
  sleep 5 # start-up and the first probe done
  local pid; pid=$(pgrep -n -f "build-bench/pagerprog$" || pgrep -n pagerprog)
  local before; before=$(cpu "$pid")
  sleep "$seconds"
  local after; after=$(cpu "$pid")
  echo "idle $1: $(awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "%.2f %% of one core (%.2f s in %d s)", 100 * (a - b) / s, a - b, s }')"
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  rm -rf "$config"
}
idle "without a cradle" ""
./build-bench/cradle-sim >/tmp/soak-sim.$$ 2>&1 &
sim=$!
sleep 0.5
idle "with a cradle and a pager" "$(head -1 /tmp/soak-sim.$$)"
kill $sim; rm -f /tmp/soak-sim.$$
