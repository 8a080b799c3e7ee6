#!/usr/bin/env bash
# A series at the real tick (40 ms, the simulator's delays unscaled) on 1,
# 2, 3 and 4 simulated cradles, from the command line and from the
# window's Series panel, one after the other on fresh cradles: pagers per
# minute of each, and the window's against the command line's. Then the
# window alone on 8 and 16 cradles: pagers per minute against N times one
# cradle's, the longest tick of all the links, and the longest gap between
# two turns of the window's event loop. Each run programs PER pagers a
# cradle. Usage: bench/series.sh [PER] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
per=${1:-3}
build=${2:-build-bench}
if [[ $build == build-bench ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target pagerprog-cli series_window_bench cradle-sim >/dev/null

work=$(mktemp -d)
stop_cradles() { [[ -s $work/sim ]] && kill "$(cat "$work/sim")" 2>/dev/null || true; }
trap 'stop_cradles; rm -rf "$work"' EXIT
# A home of its own: no settings, registry or backups of the user's.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# Starts N simulated cradles; their ports, one a line, in $work/ports.
# (Started in a command substitution too: known by its process id.)
cradles() {
  stop_cradles
  : >"$work/ports"
  "./$build/cradle-sim" --cradles "$1" --series >"$work/ports" &
  echo $! >"$work/sim"
  while (($(wc -l <"$work/ports") < $1)); do sleep 0.05; done
}

window() { # N: pagers per minute, longest tick, longest turn
  cradles "$1"
  PAGERPROG_EXTRA_PORTS=$(paste -sd: "$work/ports") PAGERPROG_REGISTRY=$work/window$1.sqlite \
    xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
    "./$build/series_window_bench" $(($1 * per)) tests/data/defaults.csv 2>/dev/null | tail -1
}

cli() { # N: pagers per minute
  cradles "$1"
  local ports=()
  while read -r p; do ports+=(--port "$p"); done <"$work/ports"
  local start end
  start=$(date +%s.%N)
  # The window bench's settings: eight rows far apart, stepped by 8.
  local rows=()
  for r in 1 2 3 4 5 6 7 8; do rows+=(--set "address$r=$((1000000 + 10000 * r))"); done
  "./$build/pagerprog-cli" -q series tests/data/defaults.csv --count $(($1 * per)) --keep-serial \
    --step 8 "${rows[@]}" --registry "$work/cli$1.sqlite" "${ports[@]}" >/dev/null
  end=$(date +%s.%N)
  awk -v p=$(($1 * per)) -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", p / (e - s) * 60 }'
}

printf '%-8s %14s %14s %10s %12s %12s %12s\n' cradles "cli pagers/min" "window" "window/cli" \
  "links' tick" "whole tick" "longest turn"
one=
for n in 1 2 3 4; do
  c=$(cli "$n")
  read -r _ _ w links whole turn _ <<<"$(window "$n")"
  one=${one:-$w}
  printf '%-8s %14s %14s %10.3f %9s ms %9s ms %9s ms\n' "$n" "$c" "$w" \
    "$(awk -v w="$w" -v c="$c" 'BEGIN { print w / c }')" "$links" "$whole" "$turn"
done
printf '\n%-8s %14s %14s %12s %12s %12s\n' cradles "window" "x one cradle" "links' tick" \
  "whole tick" "longest turn"
for n in 8 16; do
  read -r _ _ w links whole turn _ <<<"$(window "$n")"
  printf '%-8s %14s %14.2f %9s ms %9s ms %9s ms   (goal %.2f)\n' "$n" "$w" \
    "$(awk -v w="$w" -v o="$one" 'BEGIN { print w / o }')" "$links" "$whole" "$turn" \
    "$(awk -v n="$n" 'BEGIN { print 0.95 * n }')"
done
