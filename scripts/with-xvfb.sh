#!/usr/bin/env bash
# Runs a command with a display: the current one when DISPLAY is set, else a private Xvfb
# started for the command and stopped after it. Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (apt-get install xvfb); running without a display" >&2
  exec "$@"
fi
# Xvfb picks a free display number itself and writes it to fd 3, so parallel runs never clash.
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$numfile"' EXIT
num=""
for _ in $(seq 1 100); do
  num=$(tr -dc '0-9' <"$numfile")
  [ -n "$num" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -n "$num" ] || { echo "with-xvfb: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":${num}"
"$@"
