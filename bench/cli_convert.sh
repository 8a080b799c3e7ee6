#!/usr/bin/env bash
# pagerprog-cli's speed and memory: start-up beside its floors, and batch
# conversions of 1,000 and 10,000 images in one process.
# Usage: bench/cli_convert.sh [runs] [OTHER_CLI]
#   runs:      start-ups of each program, interleaved, median reported (15)
#   OTHER_CLI: another pagerprog-cli (an older build) timed side by side
#              with this tree's, against the same floors and files.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target pagerprog-cli cli_floor cli_floor_core >/dev/null
cli=$PWD/build-bench/pagerprog-cli
other=${2:+$(realpath "$2")}
floor=$PWD/build-bench/cli_floor
floor_core=$PWD/build-bench/cli_floor_core
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

"$cli" -q convert tests/data/defaults.csv "$work/seed.bin"

# Start-ups, interleaved so that each program meets the same machine.
declare -A took
names=(core_only core version widgets show convert)
if [[ -n $other ]]; then names+=(other_version other_show other_convert); fi
for ((r = 0; r < runs; r++)); do
  for name in "${names[@]}"; do
    case $name in
    core_only) cmd=("$floor_core") ;;
    core) cmd=("$floor" core) ;;
    version) cmd=("$cli" --version) ;;
    widgets) cmd=("$floor" widgets) ;;
    show) cmd=("$cli" show "$work/seed.bin") ;;
    convert) cmd=("$cli" -q convert "$work/seed.bin" "$work/one.csv") ;;
    other_version) cmd=("$other" --version) ;;
    other_show) cmd=("$other" show "$work/seed.bin") ;;
    other_convert) cmd=("$other" -q convert "$work/seed.bin" "$work/one.csv") ;;
    esac
    s=$(date +%s%N)
    "${cmd[@]}" >/dev/null 2>&1
    e=$(date +%s%N)
    took[$name]+="$(((e - s) / 1000)) "
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'; }
for name in "${names[@]}"; do
  declare "m_$name=$(median <<<"${took[$name]}")"
done
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'start-up, median of %d (ms): Qt Core hello loading Qt Core alone %s, linked with Qt Widgets %s; --version %s (%sx the first, %sx the second); offscreen Qt Widgets %s, show %s (%sx), convert %s (%sx)\n' \
  "$runs" "$m_core_only" "$m_core" "$m_version" "$(div "$m_version" "$m_core_only")" "$(div "$m_version" "$m_core")" \
  "$m_widgets" "$m_show" "$(div "$m_show" "$m_widgets")" \
  "$m_convert" "$(div "$m_convert" "$m_widgets")"
if [[ -n $other ]]; then
  printf 'the other build, same runs (ms): --version %s (%sx), show %s (%sx), convert %s (%sx)\n' \
    "$m_other_version" "$(div "$m_other_version" "$m_core")" \
    "$m_other_show" "$(div "$m_other_show" "$m_widgets")" \
    "$m_other_convert" "$(div "$m_other_convert" "$m_widgets")"
fi

# Batches: one process each way, time and peak memory.
for files in 1000 10000; do
  rm -rf "$work/bin"
  mkdir -p "$work/bin"
  for i in $(seq -w 1 "$files"); do ln "$work/seed.bin" "$work/bin/p$i.bin"; done
  for build in "$cli" ${other:+"$other"}; do
    rm -rf "$work/csv"
    mkdir -p "$work/csv"
    /usr/bin/time -f '%e %M' -o "$work/t" "$build" -q convert --to csv --output-dir "$work/csv" "$work"/bin/*.bin
    read -r seconds kib <"$work/t"
    printf '%s batch of %5d, bin to csv: %6.2f s  %7s files/s  peak %s MiB\n' \
      "$([[ $build == "$cli" ]] && echo this || echo other)" \
      "$files" "$seconds" "$(div "$files" "$seconds")" "$(div "$kib" 1024)"
  done
done
