#!/usr/bin/env bash
# The window program as a user starts it: on an X display, with a session
# bus and so with the accessibility bridge. It must show its window once and
# quit (PAGERPROG_BENCH), neither hanging nor failing on the way.
# Usage: start_on_display.sh PAGERPROG
set -euo pipefail
program=${1:?program}
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# Under AddressSanitizer: the X keyboard library copies a name out of a
# server reply with strndup and its length, from a buffer with no NUL after
# it; legal, but strict string checks read up to a NUL. Everything else
# stays checked.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
shown=$(dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" \
  env PAGERPROG_BENCH=1 timeout 60 "$program" 2>&1) || status=$?
if ! grep -q '^shown_ns ' <<<"$shown" || [[ ${status:-0} != 0 ]]; then
  echo "$shown"
  echo "the window did not show on the display (exit status ${status:-0})" >&2
  exit 1
fi
