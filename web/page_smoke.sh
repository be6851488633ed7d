#!/usr/bin/env bash
# The page's smoke test: opens build/web/browser/karanlik.html (scripts/web.sh --build-only
# makes it) in headless Chromium, waits for the menu's first frame, picks a language, reloads
# and checks it was kept. Installs Debian's chromium and, into build/web/smoke, puppeteer-core
# when missing. Screenshots go to build/web/smoke/.
#   web/page_smoke.sh [WIDTHxHEIGHT]
set -euo pipefail
cd "$(dirname "$0")/.."
web=$PWD/build/web
size=${1:-1280x720}
[ -f "$web/browser/karanlik.html" ] || { echo "error: no page; run scripts/web.sh --build-only" >&2; exit 1; }
if ! command -v chromium >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq chromium
  else sudo -n apt-get install -y -qq chromium; fi
fi
mkdir -p "$web/smoke"
if ! [ -d "$web/smoke/node_modules/puppeteer-core" ]; then
  (cd "$web/smoke" && npm install --no-audit --no-fund --silent puppeteer-core@22)
fi
NODE_PATH=$web/smoke/node_modules exec node web/page_smoke.mjs "$web/browser" \
  "$web/smoke/menu-$size.png" "$size" "$web/smoke/reloaded-$size.png"
