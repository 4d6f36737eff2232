#!/usr/bin/env bash
# Measures the browser build's budgets (bench/web/budgets.js) against a local zintora-server.
# Usage: bench/web/run.sh [BUILD_DIR [WEB_DIR]]   (defaults: build, build-web; ./zintora.sh web first)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build} WEB=${2:-$ROOT/build-web}
[ -d "$WEB/node/node_modules/puppeteer-core" ] || { echo "run ./zintora.sh test (or tests/web/run.sh) once first" >&2; exit 1; }
# shellcheck source=/dev/null
source "$ROOT/tools/server.sh"
data=$(mktemp -d)
trap 'zintora_server_stop "$data" >/dev/null 2>&1; rm -rf "$data"' EXIT
url=$(ZINTORA_WEB_ROOT="$WEB/page" ZINTORA_SERVER_PORT=0 zintora_server_start "$BUILD" "$data")
# Ten levels as the desktop's memory benchmark plays them.
script=$data/ten-levels.script
"$BUILD/bench/bench_sdl_play_memory" --levels 10 --print-script >"$script"
ZINTORA_CHROMIUM=${ZINTORA_CHROMIUM:-$(command -v chromium)} NODE_PATH=$WEB/node/node_modules node "$ROOT/bench/web/budgets.js" "$url" "$script"
