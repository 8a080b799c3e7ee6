#!/usr/bin/env bash
# Takes a screenshot of pagerprog's main window under a virtual display.
# Usage: tools/screenshot.sh BINARY OUT.png [seconds to wait]
# SCREEN=1024x768 sets the display's size (default 1366x768); the program
# sees the caller's environment (QT_SCALE_FACTOR=2, say) and starts with no
# remembered window place.
set -euo pipefail
bin=$1 out=$2 wait=${3:-2}
screen=${SCREEN:-1366x768}
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config
command -v import >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
}
xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
  "$1" >/dev/null 2>&1 & pid=$!
  sleep "$3"
  id=$(xwininfo -root -tree | awk "/Customer Programmer.*pagerprog/ { print \$1; exit }")
  import -window "${id:-root}" "$2"
  kill $pid; wait $pid 2>/dev/null || true
' _ "$bin" "$out" "$wait"
echo "saved $out"
