#!/usr/bin/env bash
# Time from process start to the main window's first pixels on the display
# (the first X Damage report on it; the first expose as a second figure),
# and peak resident memory, for pagerprog and for a bare Qt window with as
# many fields (the floor the toolkit sets), the bare window also opened at
# pagerprog's size (a first frame of as many pixels), and a census window at
# pagerprog's size (as many widgets of each kind as pagerprog's window shows:
# the fair floor), alternately in one run under one virtual display and one
# session bus. Prints the medians and ratios.
# A second pagerprog (another build, to compare with) is timed in turn
# with them when given.
# Usage: bench/startup.sh [runs] [OTHER_PAGERPROG]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-31}
other=${2:+$(realpath "$2")}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog bare_window first_pixels >/dev/null

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config # no remembered window place

dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  runs=$1
  time_one() { # program: prints "pixels_ms expose_ms rss WxH"
    local out start pixels shown rss size
    out=$(PAGERPROG_BENCH=stay ./build-bench/first_pixels "$1" 2>/dev/null)
    start=$(sed -n "s/^start_ns //p" <<<"$out")
    pixels=$(sed -n "s/^pixels_ns //p" <<<"$out")
    shown=$(sed -n "s/^shown_ns //p" <<<"$out")
    rss=$(sed -n "s/^peak_rss_kib //p" <<<"$out")
    size=$(sed -n "s/^size //p" <<<"$out")
    echo "$(( (pixels - start) / 100000 )) $(( (shown - start) / 100000 )) $rss $size"
  }
  # Warm the caches; pagerprog'"'"'s first window size is the size of the
  # second bare window and the census window (the first frame'"'"'s cost
  # grows with its pixels); its widget census is the census window'"'"'s.
  size=$(time_one ./build-bench/pagerprog | cut -d" " -f4)
  census=$XDG_CONFIG_HOME/census
  PAGERPROG_BENCH=1 PAGERPROG_BENCH_CENSUS=1 ./build-bench/pagerprog 2>/dev/null | grep "^census " >"$census"
  time_one ./build-bench/bare_window >/dev/null
  PAGERPROG_BENCH_SIZE=$size time_one ./build-bench/bare_window >/dev/null
  PAGERPROG_BENCH_SIZE=$size PAGERPROG_BENCH_CENSUS_FILE=$census time_one ./build-bench/bare_window >/dev/null
  if [[ -n $2 ]]; then time_one "$2" >/dev/null; fi
  # A program ended right after its first frame leaves the X server
  # and the bus work to finish (its last image, its window and connection
  # to free); the next program started at once would wait for that in its
  # own start-up and carry the other one'"'"'s cost. Each run starts on a
  # settled display.
  settle() { sleep 0.3; }
  for i in $(seq "$runs"); do
    settle; echo "pagerprog $(time_one ./build-bench/pagerprog)"
    settle; echo "bare $(time_one ./build-bench/bare_window)"
    settle; echo "same $(PAGERPROG_BENCH_SIZE=$size time_one ./build-bench/bare_window)"
    settle; echo "census $(PAGERPROG_BENCH_SIZE=$size PAGERPROG_BENCH_CENSUS_FILE=$census time_one ./build-bench/bare_window)"
    if [[ -n $2 ]]; then settle; echo "other $(time_one "$2")"; fi
  done
' _ "$runs" "$other" | awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  # Times come in tenths of a millisecond.
  $1 == "pagerprog" { p[++np] = $2 / 10; pe[np] = $3 / 10; if ($4 > prss) prss = $4 }
  $1 == "bare" { b[++nb] = $2 / 10; be[nb] = $3 / 10; if ($4 > brss) brss = $4 }
  $1 == "same" { q[++nq] = $2 / 10; qe[nq] = $3 / 10; qsize = $5 }
  $1 == "census" { c[++nc] = $2 / 10; ce[nc] = $3 / 10; csize = $5 }
  $1 == "pagerprog" { psize = $5 }
  $1 == "bare" { bsize = $5 }
  $1 == "other" { o[++no] = $2 / 10; oe[no] = $3 / 10; if ($4 > orss) orss = $4 }
  END {
    mp = median(p, np); mb = median(b, nb); mpe = median(pe, np); mbe = median(be, nb)
    if (no) {
      mo = median(o, no); moe = median(oe, no)
      printf "other pagerprog: first pixels %.1f ms (ratio %.2f), first expose %.1f ms (ratio %.2f), peak RSS %.1f MiB\n", mo, mo / mb, moe, moe / mbe, orss / 1024
    }
    mq = median(q, nq); mqe = median(qe, nq)
    mc = median(c, nc); mce = median(ce, nc)
    printf "window sizes: pagerprog %s, bare window %s, the same at pagerprog'"'"'s size %s, census window %s\n", psize, bsize, qsize, csize
    printf "first pixels: pagerprog %.1f ms, bare window %.1f ms, ratio %.2f (runs %d and %d)\n", mp, mb, mp / mb, np, nb
    printf "first pixels, bare window at pagerprog'"'"'s size: %.1f ms, ratio %.2f (runs %d)\n", mq, mp / mq, nq
    printf "first pixels, census window (pagerprog'"'"'s kinds and counts of widgets, its size): %.1f ms, ratio %.2f (runs %d)\n", mc, mp / mc, nc
    printf "first expose: pagerprog %.1f ms, bare window %.1f ms, ratio %.2f; at pagerprog'"'"'s size %.1f ms, ratio %.2f; census window %.1f ms, ratio %.2f\n", mpe, mbe, mpe / mbe, mqe, mpe / mqe, mce, mpe / mce
    printf "peak RSS: pagerprog %.1f MiB, bare window %.1f MiB\n", prss / 1024, brss / 1024
  }'
