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
source "$(dirname "$0")/load_support.sh"
bench_need leaderboard_load wrk redis-server redis-benchmark redis-cli python3 curl
bench_start_redis leaderboard_load
declare -A PORTS
start_server() {  # NAME ARGS...: sets PORTS[NAME]
  bench_start_server leaderboard_load "$BIN" "$1" --no-access-log "${@:2}"
  PORTS[$1]=$PORT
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
import hashlib, random, sqlite3, sys
start, end, week, dbs = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
random.seed(start)
def cmd(*a):
    out = ["*%d\r\n" % len(a)]
    for x in a:
        x = str(x).encode()
        out.append("$%d\r\n" % len(x)); out.append(x.decode() + "\r\n")
    return "".join(out)
cons = [sqlite3.connect(db, timeout=60) for db in dbs]
# Scores need the install's secret: each player's is bound as the server binds one (its SHA-256),
# so the batch posts, which send it, are taken rather than refused.
for con in cons:
    con.execute("CREATE TABLE IF NOT EXISTS device_keys (device TEXT PRIMARY KEY, key_hash TEXT NOT NULL,"
                " bound_at INTEGER NOT NULL) WITHOUT ROWID")
def store(rows, keys):
    for con in cons:
        con.executemany("INSERT INTO leaderboard_rows VALUES (?,?,?,?,?,?)", rows)
        con.executemany("INSERT OR IGNORE INTO device_keys VALUES (?,?,0)", keys); con.commit()
rows, keys, w = [], [], sys.stdout
prefix = "zt:lb:{%s}:" % week
w.write(cmd("SET", prefix + "split", "1"))
for i in range(start, end):
    p, amount, country = "p%012d" % i, random.randint(0, 5000), "FR" if i % 5 else "DE"
    score = amount * 4294967296 + (4294967295 - (1766000000 - random.randint(0, 100000) - 1577836800))
    meta = '{"user_name":"P%d","is_vip":"True"}' % i
    w.write(cmd("ZADD", prefix + "all", score, p) + cmd("ZADD", "zt:lb:c:{%s:%s}" % (week, country), score, p) +
            cmd("HSET", prefix + "rows", p, "%d|%s|%s" % (amount, country, meta)))
    rows.append((week, p, country, amount, score, meta))
    key = hashlib.sha256((("%08x" % i) * 8).encode()).hexdigest()
    keys.append((p, key))
    w.write(cmd("SET", "zt:device-key:{%s}" % p, key))
    if len(rows) >= 50000:
        store(rows, keys); rows, keys = [], []
store(rows, keys)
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
  local i = math.random(0, n - 1)
  local p = string.format("p%012d", i)
  local meta = '"{\\\\"user_name\\\\":\\\\"BENCH\\\\",\\\\"is_vip\\\\":\\\\"True\\\\"}"'
  local function update(t, id, k)
    return '{"requestType":"updateLeaderboardQuiz","type":"' .. t .. '","userId":"' .. p .. '","amount":"' ..
      math.random(0, 5000) .. '","seconderyAmount":"10","country":"FR","metadata":' .. meta ..
      ',"leaderboardId":"' .. id .. '","id":"' .. k .. '"}'
  end
  local body = '{"packageName":"b","version":"1","playerId":"' .. p .. '","userType":"regular","countryCode":"FR","requests":[' ..
    update("5", "$WEEK", 0) .. ',' .. update("6", "$MONTH", 1) .. ',' .. update("4", "$ALL", 2) ..
    ',{"requestType":"getLeaderboardQuiz","type":"5","userId":"' .. p .. '","id":"3"}]}'
  return wrk.format("POST", "/leaderboard", {["Content-Type"] = "application/json", ["X-Device-Id"] = p,
                    ["X-Device-Secret"] = string.rep(string.format("%08x", i), 8)}, body)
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
  bench_wrk "http://127.0.0.1:${PORTS[$1]}/leaderboard" -s "$2" | cut -d' ' -f1,2
}
declare -A R
fill_to "$SMALL"
list_lua "$SMALL"
for s in $SQLITES redis; do R[$s,small]=$(wrk_run $s "$WORK/list.lua"); done
fill_to "$BATCH"
redis_cpu() { redis-cli -p "$REDIS_PORT" INFO cpu | awk -F: '/^used_cpu_(user|sys):/ {t += $2} END {printf "%.3f", t}'; }
for s in $SQLITES; do R[$s,batch]=$(wrk_run $s "$WORK/batch.lua"); done
redis-cli -p "$REDIS_PORT" CONFIG RESETSTAT >/dev/null
CPU_BEFORE=$(redis_cpu)
R[redis,batch]=$(bench_wrk "http://127.0.0.1:${PORTS[redis]}/leaderboard" -s "$WORK/batch.lua" | cut -d' ' -f1,2)
CPU_AFTER=$(redis_cpu)
# What Redis itself counts for the commands of the batches, in microseconds, and their number.
read -r CMD_USEC CMD_CALLS < <(redis-cli -p "$REDIS_PORT" INFO commandstats |
  awk -F'[:,=]' '/^cmdstat_/ {for (i = 2; i < NF; i += 2) {if ($i == "usec") u += $(i+1); if ($i == "calls") c += $(i+1)}} END {print u + 0, c + 0}')
KEY="zt:lb:{$WEEK}:all"
rps_redis() { bench_redis_rps -r "$BATCH" "$@"; }
ZADD=$(rps_redis ZADD "$KEY" __rand_int__ p__rand_int__)
ZREVRANK=$(rps_redis ZREVRANK "$KEY" p__rand_int__)
ZREVRANGE=$(rps_redis ZREVRANGE "$KEY" 0 99)
fill_to "$LARGE"
list_lua "$LARGE"
for s in $SQLITES redis; do R[$s,large]=$(wrk_run $s "$WORK/list.lua"); done

# A batch is 3 updates (2 ZADD each) and a read (ZREVRANGE, ZREVRANK): the same operations
# back to back on Redis take 1/(6/ZADD + 1/ZREVRANK + 1/ZREVRANGE) seconds per batch.
RAW=$(awk -v a="$ZADD" -v b="$ZREVRANK" -v c="$ZREVRANGE" 'BEGIN { printf "%.0f", 1 / (6 / a + 1 / b + 1 / c) }')
echo "POST /leaderboard, $CONNECTIONS connections, ${SECONDS_EACH}s each      requests/s  avg latency"
for s in $SQLITES redis; do
  printf '%-10s batch (3 updates + 1 list), %7d players  %s\n' "$s" "$BATCH" "${R[$s,batch]}"
  printf '%-10s list read,                  %7d players  %s\n' "$s" "$SMALL" "${R[$s,small]}"
  printf '%-10s list read,                  %7d players  %s\n' "$s" "$LARGE" "${R[$s,large]}"
done
echo
echo "redis-benchmark on the same set ($BATCH members): ZADD $ZADD/s, ZREVRANK $ZREVRANK/s, ZREVRANGE 0 99 $ZREVRANGE/s"
echo "the same operations as one batch: $RAW batches/s; the Redis store reaches $(bench_ratio "${R[redis,batch]%% *}" "$RAW") of it"
# Redis's own time is what stops more servers from adding batches: batches per Redis CPU second.
echo "redis batches per Redis CPU second: $(awk -v r="${R[redis,batch]%% *}" -v s="$SECONDS_EACH" -v a="$CPU_BEFORE" -v b="$CPU_AFTER" 'BEGIN { if (b > a) printf "%.0f", r * s / (b - a); else print "-" }') (Redis busy $(awk -v s="$SECONDS_EACH" -v a="$CPU_BEFORE" -v b="$CPU_AFTER" 'BEGIN { printf "%.0f%%", 100 * (b - a) / s }'))"
echo "redis commands per batch: $(awk -v c="$CMD_CALLS" -v r="${R[redis,batch]%% *}" -v s="$SECONDS_EACH" 'BEGIN { printf "%.1f", c / (r * s) }'), Redis time per batch (its own count): $(awk -v u="$CMD_USEC" -v r="${R[redis,batch]%% *}" -v s="$SECONDS_EACH" 'BEGIN { printf "%.1f", u / (r * s) }') us"
echo "list read rate, $LARGE vs $SMALL players: sqlite $(bench_ratio "${R[sqlite,large]%% *}" "${R[sqlite,small]%% *}"), redis $(bench_ratio "${R[redis,large]%% *}" "${R[redis,small]%% *}")"
if [ -n "${ZINTORA_BENCH_REFERENCE:-}" ]; then
  echo "sqlite over sqlite-ref: batch $(bench_ratio "${R[sqlite,batch]%% *}" "${R[sqlite-ref,batch]%% *}"), list read $SMALL $(bench_ratio "${R[sqlite,small]%% *}" "${R[sqlite-ref,small]%% *}"), list read $LARGE $(bench_ratio "${R[sqlite,large]%% *}" "${R[sqlite-ref,large]%% *}"); sqlite-ref list read $LARGE vs $SMALL: $(bench_ratio "${R[sqlite-ref,large]%% *}" "${R[sqlite-ref,small]%% *}")"
fi
