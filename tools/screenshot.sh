#!/usr/bin/env bash
# Takes a screenshot of the running program under a virtual display.
# Usage: tools/screenshot.sh BINARY OUT.png [seconds to wait]
set -euo pipefail
bin=$1 out=$2 wait=${3:-2}
command -v import >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
}
xvfb-run -a -s "-screen 0 1366x768x24" bash -c "
  \"$bin\" & pid=\$!
  sleep $wait
  import -window root \"$out\"
  kill \$pid; wait \$pid 2>/dev/null || true
"
echo "saved $out"
