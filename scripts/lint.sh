#!/usr/bin/env bash
# The project's own sources as .clang-format lays them out, and clean of
# the .clang-tidy checks. Usage: scripts/lint.sh [BUILD_DIR] (a configured
# and built tree, for its compile_commands.json and generated headers;
# default build-test). Any drift or finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
drift=()
for f in "${sources[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done
if ((${#drift[@]})); then
  echo "not formatted as .clang-format says (run clang-format -i on them):"
  printf '  %s\n' "${drift[@]}"
  exit 1
fi
echo "formatting: ${#sources[@]} files as .clang-format lays them out"

[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json: build first"; exit 1; }
# The program's sources and the simulator; their headers through
# HeaderFilterRegex. Two at a time per core.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! git ls-files 'src/*.cpp' 'tools/*.cpp' |
  xargs -P"$(nproc)" -n4 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null; then
  grep -E '^/.*: (error|warning):' "$log" | sort -u
  echo "clang-tidy: findings above (.clang-tidy says which checks run and why some do not)"
  exit 1
fi
echo "clang-tidy: no findings in $(git ls-files 'src/*.cpp' 'tools/*.cpp' | wc -l) files"
