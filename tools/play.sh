#!/usr/bin/env bash
# Plays the game: starts a local zintora-server (SQLite under the player's data folder) on
# 127.0.0.1:8080 (ZINTORA_SERVER_PORT changes the port), points the game at it, and stops the
# server when the game exits.
# Usage: tools/play.sh BUILD_DIR [zintora arguments...]
#        tools/play.sh --web PAGE_DIR BUILD_DIR: the server alone, serving the browser build at /play
set -euo pipefail
web=""
if [ "${1:-}" = --web ]; then
  web=$2
  shift 2
fi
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
# The machine's region answers the local server's country lookup (fr_FR.UTF-8 gives FR), so a
# fresh install is not asked for it; without one the whole world.
region=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
region=${region%%.*}
region=${region%%@*}
region=${region#*_}
[[ $region =~ ^[A-Z]{2}$ ]] || region=WW
if [ -n "$web" ]; then
  # shellcheck source=/dev/null
  source "$ROOT/tools/server.sh"
  server_url=$(ZINTORA_WEB_ROOT=$web ZINTORA_DEFAULT_COUNTRY=${ZINTORA_DEFAULT_COUNTRY:-$region} \
               ZINTORA_SERVER_PORT=${ZINTORA_SERVER_PORT:-8080} zintora_server_start "$BUILD" "$DATA/server") ||
    { echo "zintora: the local server did not start (see $DATA/server/server.log)" >&2; exit 1; }
  trap 'zintora_server_stop "$DATA/server"' EXIT
  echo "zintora: the game is served for the browser."
  echo "  open:          $server_url/play/"
  echo "  server log:    $DATA/server/server.log"
  echo "  to stop:       press Ctrl+C here"
  while sleep 3600; do :; done
fi

server_url=""
if [ -x "$BUILD/bin/zintora-server" ] && [ -f "$ROOT/tools/server.sh" ]; then
  # shellcheck source=/dev/null
  source "$ROOT/tools/server.sh"
  # Port 8080 of this machine is the game's built-in server; --server names it all the same.
  if server_url=$(ZINTORA_DEFAULT_COUNTRY=${ZINTORA_DEFAULT_COUNTRY:-$region} \
                  ZINTORA_SERVER_PORT=${ZINTORA_SERVER_PORT:-8080} zintora_server_start "$BUILD" "$DATA/server"); then
    trap 'zintora_server_stop "$DATA/server"' EXIT
    args+=(--server "$server_url")
  else
    server_url=""
    echo "zintora: the local server did not start; playing from the packaged content" >&2
  fi
fi

verbose=0
for a in "$@"; do [ "$a" = --verbose ] && verbose=1; done
log=$DATA/game.log
echo "zintora: the game is running."
if [ -n "$server_url" ]; then
  echo "  local server:  $server_url (its log: $DATA/server/server.log)"
else
  echo "  local server:  none, the game plays from its packaged content"
fi
echo "  your progress: $DATA/game"
echo "  game log:      $log"
echo "  to quit:       close the window, or press Ctrl+C here"
set +e
if [ $verbose -eq 1 ]; then
  "$BUILD/zintora" "${args[@]}" "$@" 2> >(tee "$log" >&2)
else
  "$BUILD/zintora" "${args[@]}" --verbose "$@" 2>"$log"
fi
status=$?
set -e
if [ $status -ne 0 ] && [ $status -ne 130 ]; then
  echo "zintora: the game stopped with status $status; the last lines of $log:" >&2
  tail -n 10 "$log" >&2
fi
exit $status
