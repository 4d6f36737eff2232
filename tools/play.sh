#!/usr/bin/env bash
# Plays the game: starts a local zintora-server (SQLite under the player's data folder) on
# 127.0.0.1:8080 (ZINTORA_SERVER_PORT changes the port), points the game at it, and stops the
# server when the game exits.
# Usage: tools/play.sh BUILD_DIR [zintora arguments...]
set -euo pipefail
BUILD=$1
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA=${ZINTORA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zintora}
mkdir -p "$DATA"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "zintora: no display found; running with the offscreen video driver" >&2
  export SDL_VIDEODRIVER=offscreen
fi
args=(--data-dir "$DATA/game")
if [ -x "$BUILD/bin/zintora-server" ] && [ -f "$ROOT/tools/server.sh" ]; then
  # shellcheck source=/dev/null
  source "$ROOT/tools/server.sh"
  # Port 8080 of this machine is the game's built-in server; --server names it all the same.
  if server_url=$(ZINTORA_SERVER_PORT=${ZINTORA_SERVER_PORT:-8080} zintora_server_start "$BUILD" "$DATA/server"); then
    trap 'zintora_server_stop "$DATA/server"' EXIT
    args+=(--server "$server_url")
  else
    echo "zintora: the local server did not start; playing from the packaged content" >&2
  fi
fi
"$BUILD/zintora" "${args[@]}" "$@"
