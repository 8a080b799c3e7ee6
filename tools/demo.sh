#!/usr/bin/env bash
# Screenshots of a read and a write to the simulated cradle, under a virtual
# display: tools/demo.sh BUILD_DIR OUT_DIR. Needs xdotool and imagemagick (installed
# here on demand; not needed to build or test).
set -euo pipefail
build=${1:-build} out=${2:-docs}
for tool in xdotool import; do
  command -v $tool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends xdotool imagemagick >/dev/null
done
xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  build=$1 out=$2
  "$build/cradle-sim" --delay 250 --unsolicited-present >/tmp/pagerprog-sim.out 2>/dev/null & sim=$!
  sleep 0.5
  PAGERPROG_EXTRA_PORTS=$(head -1 /tmp/pagerprog-sim.out) "$build/pagerprog" >/dev/null 2>&1 & app=$!
  sleep 6  # the probe, then the first status poll identifies the pager
  id=$(xwininfo -root -tree | awk "/Customer Programmer.*pagerprog/ { print \$1; exit }")
  xdotool windowfocus --sync "$id" 2>/dev/null
  xdotool key --window "$id" alt+r
  sleep 2
  import -window "$id" "$out/reading.png"
  sleep 5  # the read ends; then a write, which reads the pager first
  xdotool key --window "$id" alt+w
  sleep 16
  import -window "$id" "$out/after-write.png"
  kill $app $sim
' _ "$build" "$out"
echo "saved $out/reading.png and $out/after-write.png"
