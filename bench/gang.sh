#!/usr/bin/env bash
# A series of the same length on 1, 2 and 4 simulated cradles, with the
# same pager-out/pager-in delays in each cradle: pagers per minute, and the
# program's CPU time per cradle. The link's tick and the simulator's delays
# run at TICK ms instead of 40 (all the protocol's times shrink alike).
# Usage: bench/gang.sh [PAGERS] [TICK]
set -euo pipefail
cd "$(dirname "$0")/.."
pagers=${1:-24}
tick=${2:-10}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog-cli cradle-sim >/dev/null

work=$(mktemp -d)
trap 'pkill -P $$ cradle-sim 2>/dev/null || true; rm -rf "$work"' EXIT
printf '%-8s %10s %12s %16s\n' cradles seconds pagers/min "CPU s per cradle"
base=
for n in 1 2 4; do
  ./build-bench/cradle-sim --cradles "$n" --series --tick-ms "$tick" >"$work/ports$n" &
  sim=$!
  while (($(wc -l <"$work/ports$n") < n)); do sleep 0.05; done
  ports=()
  while read -r p; do ports+=(--port "$p"); done <"$work/ports$n"
  PAGERPROG_TICK_MS=$tick /usr/bin/time -f '%e %U %S' -o "$work/time$n" \
    ./build-bench/pagerprog-cli -q series tests/data/defaults.csv --count "$pagers" \
    --allow-shared --registry "$work/registry$n.sqlite" --backup-dir "$work/backups" \
    "${ports[@]}" >/dev/null
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  read -r elapsed user sys <"$work/time$n"
  rate=$(awk -v p="$pagers" -v e="$elapsed" 'BEGIN { printf "%.1f", p / e * 60 }')
  cpu=$(awk -v u="$user" -v s="$sys" -v n="$n" 'BEGIN { printf "%.2f", (u + s) / n }')
  base=${base:-$rate}
  printf '%-8s %10s %12s %16s   %.2f x the single cradle\n' "$n" "$elapsed" "$rate" "$cpu" \
    "$(awk -v r="$rate" -v b="$base" 'BEGIN { print r / b }')"
done
