#!/usr/bin/env bash
# pagerprog-cli convert: 1,000 binary images to CSV and back in one process
# each way, the same as 1,000 process runs, and the bare start-up of the
# program (--version). Usage: bench/cli_convert.sh [files]
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-1000}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog-cli >/dev/null
cli=$PWD/build-bench/pagerprog-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY

mkdir -p "$work/bin" "$work/csv" "$work/back" "$work/one"
"$cli" -q convert tests/data/defaults.csv "$work/seed.bin"
for i in $(seq -w 1 "$files"); do cp "$work/seed.bin" "$work/bin/p$i.bin"; done

now() { date +%s%N; }
report() { # label start end count
  awk -v l="$1" -v s="$2" -v e="$3" -v n="$4" \
    'BEGIN { t = (e - s) / 1e9; printf "%-40s %8.2f s  %8.1f files/s  %7.2f ms/file\n", l, t, n / t, 1000 * t / n }'
}

start=$(now)
"$cli" -q convert --to csv --output-dir "$work/csv" "$work"/bin/*.bin
mid=$(now)
"$cli" -q convert --to bin --output-dir "$work/back" "$work"/csv/*.csv
end=$(now)
report "one process, bin to csv" "$start" "$mid" "$files"
report "one process, csv to bin" "$mid" "$end" "$files"
cmp -s "$work/bin/p$(seq -w 1 "$files" | head -1).bin" "$work/back/p$(seq -w 1 "$files" | head -1).bin" &&
  echo "round trip: byte for byte"

start=$(now)
for f in "$work"/bin/*.bin; do "$cli" -q convert "$f" "$work/one/$(basename "$f" .bin).csv"; done
end=$(now)
report "$files process runs, bin to csv" "$start" "$end" "$files"

start=$(now)
for i in $(seq 100); do "$cli" --version >/dev/null; done
end=$(now)
report "start-up (--version), 100 runs" "$start" "$end" 100
