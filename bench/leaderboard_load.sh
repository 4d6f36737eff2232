#!/usr/bin/env bash
# Load benchmark of POST /leaderboard on loopback (run by hand):
#   bench/leaderboard_load.sh BUILD [SECONDS] [CONNECTIONS] [--brief]
# On SQLite and on Redis, with the current week filled with players: wrk posts batches of three
# updates and one list read (100,000 players), and list reads alone with 10,000 and 1,000,000
# players; redis-benchmark runs the sorted-set operations the Redis store is made of (ZADD,
# ZREVRANK, ZREVRANGE 0 99) on the same set in the same run. --brief: 1000 / 5000 / 10000
# players, one second each. Starts its own redis-server and servers on free loopback ports.
# With ZINTORA_BENCH_REFERENCE=PATH (another build's zintora-server, e.g. one from before a store
# change), that server runs on its own SQLite file with the same players and is measured in the
# same run, right after the current one at each step, as "sqlite-ref".
set -euo pipefail
BUILD=${1:?usage: bench/leaderboard_load.sh BUILD [SECONDS] [CONNECTIONS] [--brief]}
SECONDS_EACH=${2:-5}
CONNECTIONS=${3:-16}
SMALL=10000 BATCH=100000 LARGE=1000000
if [ "${4:-}" = --brief ]; then SECONDS_EACH=1 SMALL=1000 BATCH=5000 LARGE=10000; fi
BIN=$BUILD/bin/zintora-server
for tool in wrk redis-server redis-benchmark redis-cli python3 curl; do
  command -v "$tool" >/dev/null || { echo "leaderboard_load: $tool is missing" >&2; exit 1; }
done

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
declare -A PORTS
start_server() {  # NAME ARGS...
  local name=$1
  shift
  "$BIN" serve --port 0 --threads 16 --no-access-log "$@" >"$WORK/$name.out" 2>/dev/null </dev/null &
  PIDS+=($!)
  for _ in $(seq 100); do grep -q '^listening on ' "$WORK/$name.out" 2>/dev/null && break; sleep 0.1; done
  PORTS[$name]=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$WORK/$name.out")
  [ -n "${PORTS[$name]}" ] || { echo "leaderboard_load: the $name server did not start" >&2; exit 1; }
}
start_server sqlite --data-dir "$WORK/sqlite"
SQLITES="sqlite"
if [ -n "${ZINTORA_BENCH_REFERENCE:-}" ]; then
  SAVED_BIN=$BIN BIN=$ZINTORA_BENCH_REFERENCE
  start_server sqlite-ref --data-dir "$WORK/sqlite-ref"
  BIN=$SAVED_BIN SQLITES="sqlite sqlite-ref"
fi
start_server redis --store redis --redis "redis://127.0.0.1:$REDIS_PORT" --data-dir "$WORK/redis"

ids=$(curl -s "http://127.0.0.1:${PORTS[sqlite]}/leaderboard" -d '{"packageName":"b","version":"1","playerId":"b","userType":"regular","countryCode":"FR","requests":[{"requestType":"getLeaderboardIdService","type":"5","leaderboardId":"0","id":"5"},{"requestType":"getLeaderboardIdService","type":"6","leaderboardId":"0","id":"6"},{"requestType":"getLeaderboardIdService","type":"4","leaderboardId":"0","id":"4"}]}')
read -r WEEK MONTH ALL < <(echo "$ids" | python3 -c 'import json,sys; print(" ".join(e["data"]["leaderboardId"] for e in json.load(sys.stdin)))')
[ -z "${ZINTORA_BENCH_REFERENCE:-}" ] || curl -s "http://127.0.0.1:${PORTS[sqlite-ref]}/leaderboard" -d '{"packageName":"b","version":"1","playerId":"b","userType":"regular","countryCode":"FR","requests":[]}' >/dev/null
curl -s "http://127.0.0.1:${PORTS[redis]}/leaderboard" -d '{"packageName":"b","version":"1","playerId":"b","userType":"regular","countryCode":"FR","requests":[]}' >/dev/null

FILLED=0
fill_to() {  # players p000000000000.. up to $1, in both stores, with the server's key and score layout
  local files="$WORK/sqlite/zintora.sqlite3"
  [ -z "${ZINTORA_BENCH_REFERENCE:-}" ] || files="$files $WORK/sqlite-ref/zintora.sqlite3"
  python3 - "$FILLED" "$1" "$WEEK" $files <<'EOF' | redis-cli -p "$REDIS_PORT" --pipe >/dev/null
import random, sqlite3, sys
start, end, week, dbs = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
random.seed(start)
def cmd(*a):
    out = ["*%d\r\n" % len(a)]
    for x in a:
        x = str(x).encode()
        out.append("$%d\r\n" % len(x)); out.append(x.decode() + "\r\n")
    return "".join(out)
cons = [sqlite3.connect(db, timeout=60) for db in dbs]
def store(rows):
    for con in cons:
        con.executemany("INSERT INTO leaderboard_rows VALUES (?,?,?,?,?,?)", rows); con.commit()
rows, w = [], sys.stdout
prefix = "zt:lb:{%s}:" % week
for i in range(start, end):
    p, amount, country = "p%012d" % i, random.randint(0, 5000), "FR" if i % 5 else "DE"
    score = amount * 4294967296 + (4294967295 - (1766000000 - random.randint(0, 100000) - 1577836800))
    meta = '{"user_name":"P%d","is_vip":"True"}' % i
    w.write(cmd("ZADD", prefix + "all", score, p) + cmd("ZADD", prefix + "c:" + country, score, p) +
            cmd("HSET", prefix + "rows", p, "%d|%s|%s" % (amount, country, meta)))
    rows.append((week, p, country, amount, score, meta))
    if len(rows) >= 50000:
        store(rows); rows = []
store(rows)
# A bulk fill leaves a write-ahead log as long as its rows, which every read then searches; a
# running server's checkpoints keep it short, so the measured stores start from a checkpoint.
for con in cons:
    con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
EOF
  FILLED=$1
}

cat >"$WORK/batch.lua" <<EOF
local n = $BATCH
request = function()
  local p = string.format("p%012d", math.random(0, n - 1))
  local meta = '"{\\\\"user_name\\\\":\\\\"BENCH\\\\",\\\\"is_vip\\\\":\\\\"True\\\\"}"'
  local function update(t, id, k)
    return '{"requestType":"updateLeaderboardQuiz","type":"' .. t .. '","userId":"' .. p .. '","amount":"' ..
      math.random(0, 5000) .. '","seconderyAmount":"10","country":"FR","metadata":' .. meta ..
      ',"leaderboardId":"' .. id .. '","id":"' .. k .. '"}'
  end
  local body = '{"packageName":"b","version":"1","playerId":"' .. p .. '","userType":"regular","countryCode":"FR","requests":[' ..
    update("5", "$WEEK", 0) .. ',' .. update("6", "$MONTH", 1) .. ',' .. update("4", "$ALL", 2) ..
    ',{"requestType":"getLeaderboardQuiz","type":"5","userId":"' .. p .. '","id":"3"}]}'
  return wrk.format("POST", "/leaderboard", {["Content-Type"] = "application/json"}, body)
end
EOF
list_lua() {  # PLAYERS
  cat >"$WORK/list.lua" <<EOF
local n = $1
request = function()
  local p = string.format("p%012d", math.random(0, n - 1))
  return wrk.format("POST", "/leaderboard", {["Content-Type"] = "application/json"},
    '{"packageName":"b","version":"1","playerId":"' .. p .. '","userType":"regular","countryCode":"FR","requests":[' ..
    '{"requestType":"getLeaderboardQuiz","type":"5","userId":"' .. p .. '","id":"0"}]}')
end
EOF
}
wrk_run() {  # STORE SCRIPT -> "requests/s avg-latency"
  wrk -t 2 -c "$CONNECTIONS" -d "${SECONDS_EACH}s" --latency -s "$2" "http://127.0.0.1:${PORTS[$1]}/leaderboard" |
    awk '/^Requests\/sec:/ {r = $2} /^    Latency/ {l = $2} END {print r, l}'
}
declare -A R
fill_to "$SMALL"
list_lua "$SMALL"
for s in $SQLITES redis; do R[$s,small]=$(wrk_run $s "$WORK/list.lua"); done
fill_to "$BATCH"
for s in $SQLITES redis; do R[$s,batch]=$(wrk_run $s "$WORK/batch.lua"); done
KEY="zt:lb:{$WEEK}:all"
N=$((SECONDS_EACH * 40000))
rps_redis() {
  redis-benchmark -p "$REDIS_PORT" -c "$CONNECTIONS" -n "$N" -r "$BATCH" -q "$@" 2>/dev/null |
    tr '\r' '\n' | awk '/requests per second/ {for (i = 1; i <= NF; i++) if ($(i+1) == "requests") print $i}' | tail -1
}
ZADD=$(rps_redis ZADD "$KEY" __rand_int__ p__rand_int__)
ZREVRANK=$(rps_redis ZREVRANK "$KEY" p__rand_int__)
ZREVRANGE=$(rps_redis ZREVRANGE "$KEY" 0 99)
fill_to "$LARGE"
list_lua "$LARGE"
for s in $SQLITES redis; do R[$s,large]=$(wrk_run $s "$WORK/list.lua"); done

# A batch is 3 updates (2 ZADD each) and a read (ZREVRANGE, ZREVRANK): the same operations
# back to back on Redis take 1/(6/ZADD + 1/ZREVRANK + 1/ZREVRANGE) seconds per batch.
RAW=$(awk -v a="$ZADD" -v b="$ZREVRANK" -v c="$ZREVRANGE" 'BEGIN { printf "%.0f", 1 / (6 / a + 1 / b + 1 / c) }')
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo "POST /leaderboard, $CONNECTIONS connections, ${SECONDS_EACH}s each      requests/s  avg latency"
for s in $SQLITES redis; do
  printf '%-10s batch (3 updates + 1 list), %7d players  %s\n' "$s" "$BATCH" "${R[$s,batch]}"
  printf '%-10s list read,                  %7d players  %s\n' "$s" "$SMALL" "${R[$s,small]}"
  printf '%-10s list read,                  %7d players  %s\n' "$s" "$LARGE" "${R[$s,large]}"
done
echo
echo "redis-benchmark on the same set ($BATCH members): ZADD $ZADD/s, ZREVRANK $ZREVRANK/s, ZREVRANGE 0 99 $ZREVRANGE/s"
echo "the same operations as one batch: $RAW batches/s; the Redis store reaches $(ratio "${R[redis,batch]%% *}" "$RAW") of it"
echo "list read rate, $LARGE vs $SMALL players: sqlite $(ratio "${R[sqlite,large]%% *}" "${R[sqlite,small]%% *}"), redis $(ratio "${R[redis,large]%% *}" "${R[redis,small]%% *}")"
if [ -n "${ZINTORA_BENCH_REFERENCE:-}" ]; then
  echo "sqlite over sqlite-ref: batch $(ratio "${R[sqlite,batch]%% *}" "${R[sqlite-ref,batch]%% *}"), list read $SMALL $(ratio "${R[sqlite,small]%% *}" "${R[sqlite-ref,small]%% *}"), list read $LARGE $(ratio "${R[sqlite,large]%% *}" "${R[sqlite-ref,large]%% *}"); sqlite-ref list read $LARGE vs $SMALL: $(ratio "${R[sqlite-ref,large]%% *}" "${R[sqlite-ref,small]%% *}")"
fi
