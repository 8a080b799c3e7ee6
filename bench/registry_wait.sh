#!/usr/bin/env bash
# The window's frames while its pager registry does not answer (a server
# that takes the connection and never replies): at start, in the Pagers
# view, and through a write of a simulated cradle's pager. See
# bench/registry_wait.cpp. Usage: bench/registry_wait.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [[ $build == build-bench ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target registry_wait_bench cradle-sim >/dev/null

work=$(mktemp -d)
trap 'pkill -P $$ cradle-sim 2>/dev/null || true; rm -rf "$work"' EXIT
"./$build/cradle-sim" >"$work/port" &
while [[ ! -s $work/port ]]; do sleep 0.05; done
# A home of its own: no settings, registry or backups of the user's.
HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  PAGERPROG_EXTRA_PORTS=$(head -1 "$work/port") \
  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "./$build/registry_wait_bench"
