#!/usr/bin/env bash
# The browser tests: puppeteer-core from npm into WEB_DIR/node (it drives the system's
# chromium and downloads no browser), a local zintora-server serving WEB_DIR/page at /play on a
# free loopback port, then node's test runner over tests/web/*.test.js.
# Usage: tests/web/run.sh BUILD_DIR WEB_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$1 WEB=$2
[ -f "$WEB/page/game.wasm" ] || { echo "no browser build in $WEB/page (./zintora.sh web)" >&2; exit 1; }
if [ ! -d "$WEB/node/node_modules/puppeteer-core" ]; then
  mkdir -p "$WEB/node"
  [ -f "$WEB/node/package.json" ] || echo '{"private": true}' >"$WEB/node/package.json"
  # PUPPETEER_SKIP_DOWNLOAD: puppeteer-core never fetches a browser; the setting keeps it so.
  (cd "$WEB/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error puppeteer-core@23) >&2
fi
# shellcheck source=/dev/null
source "$ROOT/tools/server.sh"
data=$(mktemp -d)
trap 'zintora_server_stop "$data" >/dev/null 2>&1; rm -rf "$data"' EXIT
url=$(ZINTORA_WEB_ROOT="$WEB/page" ZINTORA_SERVER_PORT=0 zintora_server_start "$BUILD" "$data")
export ZINTORA_WEB_URL=$url ZINTORA_WEB_SHOTS=$BUILD/web-shots NODE_PATH=$WEB/node/node_modules
# Two levels played as the desktop's memory benchmark plays them (made from the packaged content
# with the game's rules for its windows); without that benchmark the test says so.
if [ -x "$BUILD/bench/bench_sdl_play_memory" ]; then
  "$BUILD/bench/bench_sdl_play_memory" --levels 2 --print-script >"$data/levels.script"
  export ZINTORA_WEB_LEVEL_SCRIPT=$data/levels.script
fi
ZINTORA_CHROMIUM=${ZINTORA_CHROMIUM:-$(command -v chromium)}
export ZINTORA_CHROMIUM
node --test --test-concurrency=1 "$ROOT"/tests/web/*.test.js
