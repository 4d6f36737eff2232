#!/usr/bin/env bash
# A local zintora-server for playing: SQLite in a data folder, a free loopback port, seeded from
# the content tool's server edition, images from the same place.
#
#   tools/server.sh start BUILD DATA_DIR [CONTENT_DIR]   prints the base URL (http://127.0.0.1:PORT)
#   tools/server.sh url DATA_DIR                          the base URL of the running server
#   tools/server.sh stop DATA_DIR
#
# CONTENT_DIR defaults to BUILD/server-content (General/*.json and images/). The country key and
# the admin token (and the events key) come from ZINTORA_COUNTRY_KEY / ZINTORA_ADMIN_TOKEN /
# ZINTORA_EVENTS_KEY, or are made once and kept in DATA_DIR/country.key, DATA_DIR/admin.token and
# DATA_DIR/events.key (mode 600), so the game can read the key from
# there. They reach the server through its environment, never its command line. The server's
# console output goes to DATA_DIR/server.log. ZINTORA_DEFAULT_COUNTRY (two capital letters) answers
# country lookups the server cannot place. ZINTORA_REDIS_URL keeps the data in Redis instead of
# SQLite, in any of the server's address forms: redis://HOST:PORT/DB (one node),
# redis-cluster://HOST:PORT,HOST:PORT,... (a Redis Cluster, any of its nodes) or
# redis-sentinel://HOST:PORT,HOST:PORT,.../MASTER (the master the Sentinels name); it reaches the
# server through its environment, so a password in it stays out of the process list.
# ZINTORA_REDIS_WAIT_REPLICAS=N acknowledges a write only once N replicas hold it.
# ZINTORA_WEB_ROOT=DIR serves the game built for the browser (build-web/page) at /play.
# Sourcing this file defines the same three commands as functions: zintora_server_start,
# zintora_server_url, zintora_server_stop.

_zs_secret() {  # FILE: the secret kept in FILE, made (50 letters and digits) when missing
  local file=$1 value
  if [ ! -s "$file" ]; then
    value=$(LC_ALL=C tr -dc 'A-Za-z0-9' < <(head -c 4096 /dev/urandom))
    (umask 077 && printf '%s\n' "${value:0:50}" > "$file")
  fi
  head -n 1 "$file"
}

_zs_running_pid() {  # DATA_DIR: the pid of our server there, if it is still running
  local pidfile=$1/server.pid pid
  [ -f "$pidfile" ] || return 1
  pid=$(cat "$pidfile")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  # The pid could have been reused by another program since.
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q 'zintora-server serve' || return 1
  echo "$pid"
}

zintora_server_url() {
  local data=${1:?usage: zintora_server_url DATA_DIR} line
  _zs_running_pid "$data" >/dev/null || { echo "zintora-server is not running in $data" >&2; return 1; }
  line=$(grep -m1 '^listening on ' "$data/server.out" 2>/dev/null) || return 1
  echo "http://${line#listening on }"
}

zintora_server_start() {
  local build=${1:?usage: zintora_server_start BUILD DATA_DIR [CONTENT_DIR]}
  local data=${2:?usage: zintora_server_start BUILD DATA_DIR [CONTENT_DIR]}
  local content=${3:-$build/server-content}
  local bin=$build/bin/zintora-server
  [ -x "$bin" ] || { echo "zintora-server is not built ($bin)" >&2; return 1; }
  mkdir -p "$data"
  data=$(cd "$data" && pwd)
  if _zs_running_pid "$data" >/dev/null; then
    zintora_server_url "$data"
    return
  fi

  local key token
  # The content's settings name the build's key; without one, make a key of our own.
  if [ -z "${ZINTORA_COUNTRY_KEY:-}" ] && [ -s "$build/country.key" ]; then
    key=$(head -n 1 "$build/country.key")
  else
    key=${ZINTORA_COUNTRY_KEY:-$(_zs_secret "$data/country.key")}
  fi
  token=${ZINTORA_ADMIN_TOKEN:-$(_zs_secret "$data/admin.token")}
  local events_key
  events_key=${ZINTORA_EVENTS_KEY:-$(_zs_secret "$data/events.key")}

  local store=()
  [ -n "${ZINTORA_REDIS_URL:-}" ] && store=(--store redis)
  if [ -d "$content/General" ]; then
    "$bin" seed --content "$content" --data-dir "$data" "${store[@]}" >/dev/null 2>>"$data/server.log" ||
      { echo "zintora-server: seeding from $content failed (see $data/server.log)" >&2; return 1; }
  else
    echo "zintora-server: no content in $content/General; the game will use its packaged copy" >&2
  fi
  local images=()
  [ -d "$content/images" ] && images=(--images-dir "$content/images")

  rm -f "$data/server.out"
  ZINTORA_COUNTRY_KEY=$key ZINTORA_ADMIN_TOKEN=$token ZINTORA_EVENTS_KEY=$events_key \
    nohup "$bin" serve --port "${ZINTORA_SERVER_PORT:-0}" --data-dir "$data" "${store[@]}" "${images[@]}" \
    ${ZINTORA_REDIS_WAIT_REPLICAS:+--redis-wait-replicas "$ZINTORA_REDIS_WAIT_REPLICAS"} \
    ${ZINTORA_DEFAULT_COUNTRY:+--default-country "$ZINTORA_DEFAULT_COUNTRY"} \
    ${ZINTORA_WEB_ROOT:+--web-root "$ZINTORA_WEB_ROOT"} \
    >"$data/server.out" 2>>"$data/server.log" </dev/null &
  local pid=$!
  echo "$pid" >"$data/server.pid"

  local i
  for ((i = 0; i < 100; i++)); do
    if grep -q '^listening on ' "$data/server.out" 2>/dev/null; then
      zintora_server_url "$data"
      return
    fi
    # Not _zs_running_pid: until the child has exec'd the server, its command line is still ours.
    [ -d "/proc/$pid" ] || break
    sleep 0.1
  done
  echo "zintora-server did not start; see $data/server.log" >&2
  zintora_server_stop "$data" >/dev/null 2>&1
  return 1
}

zintora_server_stop() {
  local data=${1:?usage: zintora_server_stop DATA_DIR} pid i
  pid=$(_zs_running_pid "$data") || {
    rm -f "$data/server.pid"
    echo "zintora-server: no server was running in $data" >&2
    return 0
  }
  kill -TERM "$pid" 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    [ -d "/proc/$pid" ] || break
    sleep 0.1
  done
  if [ -d "/proc/$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -f "$data/server.pid"
  [ -n "${_ZS_SAY_STOPPED:-}" ] && echo "zintora-server: stopped the server in $data (pid $pid)"
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cmd=${1:-}
  shift || true
  case "$cmd" in
    start) zintora_server_start "$@" ;;
    url) zintora_server_url "$@" ;;
    stop) _ZS_SAY_STOPPED=1 zintora_server_stop "$@" ;;
    *)
      echo "usage: tools/server.sh start BUILD DATA_DIR [CONTENT_DIR] | url DATA_DIR | stop DATA_DIR" >&2
      exit 2
      ;;
  esac
fi
