#!/usr/bin/env bash
# The catalogues hold every text the sources mark, each translated, and
# nothing the sources no longer have: what `update_translations` would
# change, or an entry left unfinished, fails.
# Usage: check_translations.sh LUPDATE INCLUDE_DIR SOURCES_LIST TS...
set -euo pipefail
lupdate=$1 include=$2 list=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t sources <"$list"
status=0
for ts in "$@"; do
  copy=$work/$(basename "$ts")
  cp "$ts" "$copy"
  "$lupdate" -silent -locations none -no-obsolete -I "$include" "${sources[@]}" -ts "$copy" 2>"$work/lupdate.log" ||
    { cat "$work/lupdate.log" >&2; status=1; }
  if ! cmp -s "$ts" "$copy"; then
    echo "$ts is not up to the sources (run: cmake --build BUILD --target update_translations):" >&2
    diff -u "$ts" "$copy" | head -40 >&2 || true
    status=1
  fi
  if unfinished=$(grep -c 'type="unfinished"' "$copy"); then
    echo "$ts: $unfinished texts without a translation" >&2
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' | head -20 >&2
    status=1
  fi
done
exit $status
