#!/usr/bin/env bash
# Time from process start to the main window shown, and peak resident memory,
# over several runs under a virtual display. Usage: bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog >/dev/null

xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  runs=$1
  ./build-bench/pagerprog >/dev/null 2>&1 & pid=$!; sleep 1; kill $pid; wait $pid 2>/dev/null || true  # warm the caches
  for i in $(seq "$runs"); do
    start=$(date +%s%N)
    out=$(PAGERPROG_BENCH=1 ./build-bench/pagerprog 2>/dev/null)
    shown=$(sed -n "s/^shown_ns //p" <<<"$out")
    rss=$(sed -n "s/^peak_rss_kib //p" <<<"$out")
    echo "$(( (shown - start) / 1000000 )) $rss"
  done
' _ "$runs" | sort -n | awk '
  { ms[NR] = $1; rss[NR] = $2; if ($2 > peak) peak = $2 }
  END {
    median = (NR % 2) ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
    printf "runs %d  start-to-shown median %.0f ms (min %d, max %d)  peak RSS %.1f MiB\n",
           NR, median, ms[1], ms[NR], peak / 1024
  }'
