#!/usr/bin/env bash
# Runs a command under a small window manager on the X display it is given,
# as an operator's desktop would: windows get title bars and frames.
set -uo pipefail
ready=$(mktemp -u)
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
manager=$!
for _ in $(seq 1 200); do
  [ -e "$ready" ] && break
  kill -0 "$manager" 2>/dev/null || { echo "the window manager did not start" >&2; exit 1; }
  sleep 0.05
done
rm -f "$ready"
export PELLIOR_WINDOW_MANAGER=openbox
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
