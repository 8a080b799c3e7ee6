#!/usr/bin/env bash
# The pager registry at a large fleet's size: fills a registry with N pagers
# (100000 by default) and prints the address guard's lookup, the exact
# search for an address, the list's newest page, a write's whole registry
# cost and the import of an N-line journal; then the same at 10 pagers,
# the search's floor. On SQLite and on a PostgreSQL server of its own (made
# in a temporary folder, run as nobody when started as root, Unix socket
# only, removed at the end). Usage: bench/registry.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_TESTS=OFF >/dev/null
cmake --build build-bench --target registry_bench >/dev/null

work=$(mktemp -d)
as_server() { if [[ $(id -u) == 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi; }
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
cleanup() {
  [[ -f $work/data/postmaster.pid ]] && as_server "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

./build-bench/registry_bench "$work/registry.sqlite" "$count" "$count"
./build-bench/registry_bench "$work/small.sqlite" 10

[[ $(id -u) == 0 ]] && chown nobody "$work"
as_server "$bin/initdb" -D "$work/data" -A trust -U pagerprog --no-sync >/dev/null
as_server "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
  -o "-k $work -c listen_addresses='' -p 5432" start >/dev/null
as_server "$bin/createdb" -h "$work" -U pagerprog registry
as_server "$bin/createdb" -h "$work" -U pagerprog small
./build-bench/registry_bench "postgresql://pagerprog@/registry?host=$work" "$count" "$count"
./build-bench/registry_bench "postgresql://pagerprog@/small?host=$work" 10
