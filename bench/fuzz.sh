#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for the given seconds (default
# 600) on a working copy of its seed corpus. Any crash, sanitizer report or
# broken invariant ends the script with a failure; the input that did it is
# kept in build-fuzz/crashes/. Prints each target's executions, coverage and
# corpus size.
# Usage: bench/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(link_fuzz binary_load_fuzz csv_import_fuzz)

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPAGERPROG_FUZZ=ON -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# No allocation stacks and a small quarantine keep the form targets at a
# hundred and more inputs a second (recording a stack for every allocation
# Qt makes took a third of the time); errors are still found, and an input
# that fails is replayed once with full stacks for the report. Leaks are
# looked for once, at the end of the run (-detect_leaks=0 only stops
# libFuzzer replaying every input that allocates more than it frees, which a
# form's caches do).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/${target%_fuzz}
  work=build-fuzz/corpus/${target%_fuzz}
  mkdir -p "$work"
  cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  log=build-fuzz/$target.log
  echo "== $target, ${seconds}s"
  touch "$log.start"
  if ! ./build-fuzz/tests/fuzz/$target "$work" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=4096 -detect_leaks=0 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/$target- \
      >"$log" 2>&1; then
    tail -40 "$log"
    for input in build-fuzz/crashes/$target-*; do
      [[ -f $input && $input -nt $log.start ]] || continue
      echo "== replay of $input with full stacks"
      ASAN_OPTIONS=${ASAN_OPTIONS/malloc_context_size=0/malloc_context_size=30} \
        ./build-fuzz/tests/fuzz/$target "$input" 2>&1 | tail -60 || true
    done
    echo "$target FAILED: see $log and build-fuzz/crashes/"
    exit 1
  fi
  runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  echo "$target: $runs executions, $cov, corpus $(ls "$work" | wc -l) inputs"
done
