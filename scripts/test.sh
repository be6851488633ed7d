#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan (debug) and runs
# every test through CTest: unit tests, play scripts, the content check and the window tests
# (under a private Xvfb display when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset debug -j"$(nproc)"
fi
exec ctest --preset debug -j"$(nproc)"
