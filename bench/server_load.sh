#!/usr/bin/env bash
# Load benchmark of zintora-server on loopback (not a test; run by hand):
#   bench/server_load.sh BUILD [SECONDS] [CONNECTIONS]
# wrk drives /get_time, a document GET and a document PATCH against the server over SQLite and
# over Redis; redis-benchmark runs the same key operations straight on Redis (the HMGET of a
# read, the compare-and-set script of a write) to show what the HTTP layer costs. "patch_hot" is
# every connection writing one document (conflicts and retries), "patch_spread" 1000 documents. It starts its
# own redis-server and servers on free loopback ports and stops them when it ends.
set -euo pipefail
BUILD=${1:?usage: bench/server_load.sh BUILD [SECONDS] [CONNECTIONS]}
SECONDS_EACH=${2:-5}
CONNECTIONS=${3:-8}
BIN=$BUILD/bin/zintora-server
for tool in wrk redis-server redis-benchmark redis-cli; do
  command -v "$tool" >/dev/null || { echo "server_load: $tool is missing" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "server_load: $BIN is not built" >&2; exit 1; }

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
  local p
  while true; do
    p=$((20000 + RANDOM % 40000))
    (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}

REDIS_PORT=$(free_port)
redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save "" --appendonly yes --appendfsync everysec --dir "$WORK" \
  --daemonize no >"$WORK/redis.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break; sleep 0.1; done

start_server() {  # NAME ARGS...: starts a server (its pid joins PIDS), then sets PORT
  local name=$1
  shift
  "$BIN" serve --port 0 --threads 16 "$@" >"$WORK/$name.out" 2>/dev/null </dev/null &
  PIDS+=($!)
  for _ in $(seq 100); do
    grep -q '^listening on ' "$WORK/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  PORT=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$WORK/$name.out")
  [ -n "$PORT" ] || { echo "server_load: the $name server did not start" >&2; exit 1; }
}

cat >"$WORK/patch.lua" <<'EOF'
wrk.method = "PATCH"
wrk.body = '{"last_seen":"bench","invitees":[{"udid":"friend1","is_rewarded":false}]}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-Device-Id"] = "benchdevice"
EOF
# The same write spread over 1000 devices' own documents, so writers rarely meet.
cat >"$WORK/patch_spread.lua" <<'EOF'
local body = '{"last_seen":"bench","invitees":[{"udid":"friend1","is_rewarded":false}]}'
request = function()
  local id = "bench" .. math.random(1, 1000)
  return wrk.format("PATCH", "/v1/documents/inviteUsers/" .. id,
                    {["Content-Type"] = "application/json", ["X-Device-Id"] = id}, body)
end
EOF

rps_wrk() {  # URL [wrk args...]
  local url=$1
  shift
  wrk -t 2 -c "$CONNECTIONS" -d "${SECONDS_EACH}s" "$@" "$url" | awk '/^Requests\/sec:/ {print $2}'
}

DOC=/v1/documents/inviteUsers/benchdevice
declare -A RESULT
for store in sqlite redis; do
  if [ "$store" = sqlite ]; then
    start_server sqlite --data-dir "$WORK/sqlite"
  else
    start_server redis --store redis --redis "redis://127.0.0.1:$REDIS_PORT" --data-dir "$WORK/redis"
  fi
  base=http://127.0.0.1:$PORT
  RESULT[$store,time]=$(rps_wrk "$base/get_time")
  # The first PATCH creates the document that the GET run reads.
  RESULT[$store,patch_hot]=$(rps_wrk "$base$DOC" -s "$WORK/patch.lua")
  RESULT[$store,get]=$(rps_wrk "$base$DOC" -H 'X-Device-Id: benchdevice')
  RESULT[$store,patch_spread]=$(rps_wrk "$base$DOC" -s "$WORK/patch_spread.lua")
done

KEY='zt:doc:{inviteUsers/benchdevice}'
SHA=$(redis-cli -p "$REDIS_PORT" SCRIPT LOAD "$(cat <<'EOF'
local cur = tonumber(redis.call('HGET', KEYS[1], 'version') or '0')
local want = ARGV[1]
if want == 'absent' then
  if cur ~= 0 then return -1 end
elseif want ~= 'any' then
  if cur ~= tonumber(want) then return -1 end
end
redis.call('HSET', KEYS[1], 'json', ARGV[2])
return redis.call('HINCRBY', KEYS[1], 'version', 1)
EOF
)" | tr -d '"')
N=$((SECONDS_EACH * 40000))
rps_redis() {
  redis-benchmark -p "$REDIS_PORT" -c "$CONNECTIONS" -n "$N" -q "$@" 2>/dev/null |
    tr '\r' '\n' | awk '/requests per second/ {for (i = 1; i <= NF; i++) if ($(i+1) == "requests") print $i}' | tail -1
}
RAW_GET=$(rps_redis HMGET "$KEY" json version)
RAW_PUT=$(rps_redis EVALSHA "$SHA" 1 "$KEY" any '{"last_seen":"bench","invitees":[]}')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf '%-28s %12s %12s %10s\n' "requests/s ($CONNECTIONS conns, ${SECONDS_EACH}s)" sqlite redis redis/sqlite
for op in time get patch_hot patch_spread; do
  printf '%-28s %12s %12s %10s\n' "$op" "${RESULT[sqlite,$op]}" "${RESULT[redis,$op]}" \
    "$(ratio "${RESULT[redis,$op]}" "${RESULT[sqlite,$op]}")"
done
printf '\n%-28s %12s %22s\n' "redis-benchmark" "requests/s" "HTTP(redis store)/raw"
printf '%-28s %12s %22s\n' "HMGET (document read)" "$RAW_GET" "$(ratio "${RESULT[redis,get]}" "$RAW_GET")"
printf '%-28s %12s %22s\n' "EVALSHA (document write)" "$RAW_PUT" "$(ratio "${RESULT[redis,patch_spread]}" "$RAW_PUT")"
