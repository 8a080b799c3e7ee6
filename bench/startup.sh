#!/usr/bin/env bash
# Time from process start to the main window shown, and peak resident memory,
# for pagerprog and for a bare Qt window with as many fields (the floor the
# toolkit sets), alternately in one run under one virtual display and one
# session bus. Prints both medians and their ratio.
# Usage: bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-31}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog bare_window >/dev/null

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config # no remembered window place

dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  runs=$1
  time_one() { # program: prints "ms rss"
    local start out shown rss
    start=$(date +%s%N)
    out=$(PAGERPROG_BENCH=1 "$1" 2>/dev/null)
    shown=$(sed -n "s/^shown_ns //p" <<<"$out")
    rss=$(sed -n "s/^peak_rss_kib //p" <<<"$out")
    echo "$(( (shown - start) / 1000000 )) $rss"
  }
  time_one ./build-bench/pagerprog >/dev/null; time_one ./build-bench/bare_window >/dev/null # warm the caches
  # A program that quits right after its first frame leaves the X server
  # and the bus work to finish (its last image, its window and connection
  # to free); the next program started at once would wait for that in its
  # own start-up and carry the other one'"'"'s cost. Each run starts on a
  # settled display.
  settle() { sleep 0.3; }
  for i in $(seq "$runs"); do
    settle; echo "pagerprog $(time_one ./build-bench/pagerprog)"
    settle; echo "bare $(time_one ./build-bench/bare_window)"
  done
' _ "$runs" | awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 == "pagerprog" { p[++np] = $2; if ($3 > prss) prss = $3; pmin = (np == 1 || $2 < pmin) ? $2 : pmin; pmax = ($2 > pmax) ? $2 : pmax }
  $1 == "bare" { b[++nb] = $2; if ($3 > brss) brss = $3; bmin = (nb == 1 || $2 < bmin) ? $2 : bmin; bmax = ($2 > bmax) ? $2 : bmax }
  END {
    mp = median(p, np); mb = median(b, nb)
    printf "pagerprog: runs %d  median %.0f ms (min %d, max %d)  peak RSS %.1f MiB\n", np, mp, pmin, pmax, prss / 1024
    printf "bare window: runs %d  median %.0f ms (min %d, max %d)  peak RSS %.1f MiB\n", nb, mb, bmin, bmax, brss / 1024
    printf "ratio %.2f\n", mp / mb
  }'
