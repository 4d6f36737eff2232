#!/usr/bin/env bash
# Load benchmark of zintora-server on loopback (not a test; run by hand):
#   bench/server_load.sh BUILD [SECONDS] [CONNECTIONS] [ROUNDS]
# wrk drives /get_time, a document GET and a document PATCH against the server over SQLite and
# over Redis; redis-benchmark runs the same key operations straight on Redis (the HMGET of a
# read, the compare-and-set script of a write) to show what the HTTP layer costs. "patch_hot" is
# every connection writing one document, "patch_spread" 1000 documents. The writes are measured
# in ROUNDS rounds (default 3), each running the server's PATCH and then the raw script on one
# key and on 1000 keys, and the medians are shown. So are /get_time and the document GET, each
# round beside redis-benchmark's PING and HMGET. wrk runs ZINTORA_BENCH_WRK_THREADS threads
# (default 4); the share of those threads it kept busy during /get_time is shown, so a saturated
# load generator is seen rather than taken for the server's limit.
# With ZINTORA_BENCH_REFERENCE=PATH (another build's zintora-server, e.g. one from before a
# change), that server runs beside the current one on each store and its PATCH is measured in
# the same rounds, right after the current one's, as "ref".
# Each PATCH rate is followed by its p99 latency in ms (median over the rounds). With Redis, each
# round's HTTP/raw ratios are shown too. Each round's PATCH figures, with the load average it
# started under, go to stderr.
# ZINTORA_BENCH_STORES="sqlite" (or "redis") measures one store only.
# ZINTORA_BENCH_MIXED=1 adds, on SQLite, the spread PATCH run again while 4 more connections post
# leaderboard score updates (three a request) to the same server: both rates and p99s, and the
# size the SQLite write-ahead log reached by the end.
# Then the mixed load, a standard round on each store: six request kinds (document GET, push
# inbox, spread PATCH, leaderboard score posts, /get_time, /country) on one server at once, each
# first alone on its share of the connections; per kind its rate and p99 alone and in the mix.
# ZINTORA_BENCH_MIX_CONNECTIONS (64) and ZINTORA_BENCH_MIX_ROUNDS (ROUNDS) set it;
# ZINTORA_BENCH_MIX_ONLY=1 runs the mixed load alone.
# It starts its own redis-server and servers on free loopback ports and stops them when it ends.
set -euo pipefail
BUILD=${1:?usage: bench/server_load.sh BUILD [SECONDS] [CONNECTIONS] [ROUNDS]}
SECONDS_EACH=${2:-5}
CONNECTIONS=${3:-8}
ROUNDS=${4:-3}
WRK_THREADS=${ZINTORA_BENCH_WRK_THREADS:-4}
BIN=$BUILD/bin/zintora-server
REF=${ZINTORA_BENCH_REFERENCE:-}
source "$(dirname "$0")/load_support.sh"
bench_need server_load wrk redis-server redis-benchmark redis-cli curl
[ -x "$BIN" ] || { echo "server_load: $BIN is not built" >&2; exit 1; }
[ -z "$REF" ] || [ -x "$REF" ] || { echo "server_load: the reference $REF is not a program" >&2; exit 1; }

bench_start_redis server_load

# Devices prove themselves as the game does (X-Device-Secret), so every request pays the check.
SECRET=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
cat >"$WORK/patch.lua" <<'EOF'
wrk.method = "PATCH"
wrk.body = '{"last_seen":"bench","invitees":[{"udid":"friend1","is_rewarded":false}]}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-Device-Id"] = "benchdevice"
wrk.headers["X-Device-Secret"] = string.rep("0123456789abcdef", 4)
EOF
# The same write spread over 1000 devices' own documents, so writers rarely meet.
cat >"$WORK/patch_spread.lua" <<'EOF'
local body = '{"last_seen":"bench","invitees":[{"udid":"friend1","is_rewarded":false}]}'
request = function()
  local n = math.random(1, 1000)
  local id = "bench" .. n
  return wrk.format("PATCH", "/v1/documents/inviteUsers/" .. id,
                    {["Content-Type"] = "application/json", ["X-Device-Id"] = id,
                     ["X-Device-Secret"] = string.rep(string.format("%08x", n), 8)}, body)
end
EOF

rps_wrk() { bench_wrk "$@" | cut -d' ' -f1; }  # URL [wrk args...]
# The same, and the load generator's busy share of its threads, in per cent, into WRK_BUSY.
rps_wrk_busy() {
  local out
  local TIMEFORMAT='cpu %U %S'
  out=$( { time wrk -t "$WRK_THREADS" -c "$CONNECTIONS" -d "${SECONDS_EACH}s" "$@"; } 2>&1)
  WRK_BUSY+=" $(echo "$out" | awk -v t="$WRK_THREADS" -v s="$SECONDS_EACH" '/^cpu / {printf "%.0f", 100 * ($2 + $3) / (t * s)}')"
  echo "$out" | awk '/^Requests\/sec:/ {print $2}' >"$WORK/rps"
}
# "RATE P99_MS" of one run.
rps_p99_wrk() { bench_wrk "$@" | cut -d' ' -f1,3; }  # URL [wrk args...]

DOC=/v1/documents/inviteUsers/benchdevice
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
return redis.call('HINCRBY', KEYS[1], 'version', ARGV[3])
EOF
)" | tr -d '"')
median() { tr ' ' '\n' | { grep . || true; } | sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'; }
BODY='{"last_seen":"bench","invitees":[{"udid":"friend1","is_rewarded":false}]}'

COUNTRY_ARGS="--country-key benchkey --default-country FR"
declare -A RESULT BASE RUNS P99 LATENCY TOKEN
read -r -a STORES <<<"${ZINTORA_BENCH_STORES:-sqlite redis}"
VARIANTS=(cur)
[ -n "$REF" ] && VARIANTS+=(ref)
for store in "${STORES[@]}"; do
  for variant in "${VARIANTS[@]}"; do
    bin=$BIN
    [ "$variant" = ref ] && bin=$REF
    if [ "$store" = sqlite ]; then
      bench_start_server server_load "$bin" "$store-$variant" --data-dir "$WORK/sqlite-$variant" $COUNTRY_ARGS
    else
      bench_start_server server_load "$bin" "$store-$variant" --store redis --redis "redis://127.0.0.1:$REDIS_PORT" \
        --data-dir "$WORK/redis-$variant" $COUNTRY_ARGS
    fi
    BASE[$store,$variant]=http://127.0.0.1:$PORT
  done
  for variant in "${VARIANTS[@]}"; do
    # One PATCH creates the document that the GET runs read.
    curl -s -o /dev/null -X PATCH -H 'Content-Type: application/json' -H 'X-Device-Id: benchdevice' \
      -H "X-Device-Secret: $SECRET" --data "$BODY" "${BASE[$store,$variant]}$DOC"
    # The device's push token, for the inbox reads of the mixed load.
    TOKEN[$store,$variant]=$(curl -s -X POST -H 'X-Device-Id: benchdevice' -H "X-Device-Secret: $SECRET" \
      "${BASE[$store,$variant]}/v1/push/register" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')
  done
done
MIX_ONLY=${ZINTORA_BENCH_MIX_ONLY:-0}

# The reads, round by round beside their raw counterparts.
WRK_BUSY=""
READ_ROUNDS=$ROUNDS
[ "$MIX_ONLY" = 1 ] && READ_ROUNDS=0
for _ in $(seq "$READ_ROUNDS"); do
  for store in "${STORES[@]}"; do
    base=${BASE[$store,cur]}
    rps_wrk_busy "$base/get_time"
    RUNS[$store,time]+=" $(cat "$WORK/rps")"
    RUNS[$store,get]+=" $(rps_wrk "$base$DOC" -H 'X-Device-Id: benchdevice' -H "X-Device-Secret: $SECRET")"
  done
  RUNS[raw,ping]+=" $(bench_redis_rps PING)"
  RUNS[raw,get]+=" $(bench_redis_rps HMGET "$KEY" json version)"
done
for store in "${STORES[@]}"; do
  RESULT[$store,time]=$(echo "${RUNS[$store,time]:-}" | median)
  RESULT[$store,get]=$(echo "${RUNS[$store,get]:-}" | median)
done
RAW_PING=$(echo "${RUNS[raw,ping]:-}" | median)
RAW_GET=$(echo "${RUNS[raw,get]:-}" | median)

# A score-update script (three updates a request, to the current periods) for the server at BASE;
# each of the 10000 players sends its install's secret, as only that install may change its rows.
scores_lua() {  # BASE OUT
  local ids week month all
  ids=$(curl -s "$1/leaderboard" -d '{"packageName":"b","version":"1","playerId":"b","userType":"regular","countryCode":"FR","requests":[{"requestType":"getLeaderboardIdService","type":"5","leaderboardId":"0","id":"5"},{"requestType":"getLeaderboardIdService","type":"6","leaderboardId":"0","id":"6"},{"requestType":"getLeaderboardIdService","type":"4","leaderboardId":"0","id":"4"}]}')
  read -r week month all < <(echo "$ids" | python3 -c 'import json,sys; print(" ".join(e["data"]["leaderboardId"] for e in json.load(sys.stdin)))')
  cat >"$2" <<EOF
request = function()
  local n = math.random(0, 9999)
  local p = string.format("p%012d", n)
  local meta = '"{\\\\"user_name\\\\":\\\\"BENCH\\\\"}"'
  local function update(t, id, k)
    return '{"requestType":"updateLeaderboardQuiz","type":"' .. t .. '","userId":"' .. p .. '","amount":"' ..
      math.random(0, 5000) .. '","seconderyAmount":"10","country":"FR","metadata":' .. meta ..
      ',"leaderboardId":"' .. id .. '","id":"' .. k .. '"}'
  end
  return wrk.format("POST", "/leaderboard", {["Content-Type"] = "application/json", ["X-Device-Id"] = p,
                    ["X-Device-Secret"] = string.rep(string.format("%08x", n), 8)},
    '{"packageName":"b","version":"1","playerId":"' .. p .. '","userType":"regular","countryCode":"FR","requests":[' ..
    update("5", "$week", 0) .. ',' .. update("6", "$month", 1) .. ',' .. update("4", "$all", 2) .. ']}')
end
EOF
}

MIXED=${ZINTORA_BENCH_MIXED:-0}
if [ "$MIXED" = 1 ] && [[ " ${STORES[*]} " == *" sqlite "* ]]; then
  scores_lua "${BASE[sqlite,cur]}" "$WORK/scores.lua"
else
  MIXED=0
fi
# "PATCH_RATE PATCH_P99 SCORES_RATE SCORES_P99" of a spread PATCH run beside score updates.
mixed_run() {  # BASE
  local scores=$WORK/scores.out rate p99
  wrk -t 1 -c 4 -d "$((SECONDS_EACH + 2))s" --latency -s "$WORK/scores.lua" "$1/leaderboard" >"$scores" &
  local pid=$!
  sleep 1
  read -r rate p99 < <(rps_p99_wrk "$1$DOC" -s "$WORK/patch_spread.lua")
  wait "$pid"
  echo "$rate $p99 $(awk '/^Requests\/sec:/ {r = $2} $1 == "99%" {v = $2; f = 1
      if (v ~ /us$/) f = 0.001; else if (v ~ /ms$/) f = 1; else if (v ~ /s$/) f = 1000
      sub(/[a-z]+$/, "", v); p = v * f} END {printf "%s %.2f", r, p}' "$scores")"
}

# Each round runs every server's write loads, then the raw script, so drift hits all alike.
# Each round's own figures go to stderr with the machine's load average, as the medians hide a
# round that a busy neighbour slowed down.
for round in $(seq "$READ_ROUNDS"); do
  line="round $round (load $(cut -d ' ' -f 1 /proc/loadavg)):"
  for store in "${STORES[@]}"; do
    for variant in "${VARIANTS[@]}"; do
      base=${BASE[$store,$variant]}
      for op in patch_hot patch_spread; do
        script=$WORK/patch.lua
        [ "$op" = patch_spread ] && script=$WORK/patch_spread.lua
        read -r rate p99 < <(rps_p99_wrk "$base$DOC" -s "$script")
        RUNS[$store,$variant,$op]+=" $rate"
        P99[$store,$variant,$op]+=" $p99"
        line+=" $store $variant ${op#patch_} $rate/s p99 ${p99}ms;"
      done
      if [ "$MIXED" = 1 ] && [ "$store" = sqlite ]; then
        read -r rate p99 srate sp99 < <(mixed_run "$base")
        RUNS[$store,$variant,mixed]+=" $rate"
        P99[$store,$variant,mixed]+=" $p99"
        RUNS[$store,$variant,scores]+=" $srate"
        P99[$store,$variant,scores]+=" $sp99"
        line+=" $store $variant spread beside scores $rate/s p99 ${p99}ms (scores $srate/s p99 ${sp99}ms);"
      fi
    done
  done
  echo "$line" >&2
  [[ " ${STORES[*]} " == *" redis "* ]] || continue
  RUNS[raw,hot]+=" $(bench_redis_rps EVALSHA "$SHA" 1 "$KEY" any "$BODY" 1)"
  RUNS[raw,spread]+=" $(bench_redis_rps -r 1000 EVALSHA "$SHA" 1 'zt:doc:{inviteUsers/bench__rand_int__}' any "$BODY" 1)"
done
for store in "${STORES[@]}"; do
  for variant in "${VARIANTS[@]}"; do
    for op in patch_hot patch_spread; do
      RESULT[$store,$variant,$op]=$(echo "${RUNS[$store,$variant,$op]:-}" | median)
      LATENCY[$store,$variant,$op]=$(echo "${P99[$store,$variant,$op]:-}" | median)
    done
  done
  RESULT[$store,patch_hot]=${RESULT[$store,cur,patch_hot]}
  RESULT[$store,patch_spread]=${RESULT[$store,cur,patch_spread]}
done
RAW_HOT=$(echo "${RUNS[raw,hot]:-}" | median)
RAW_SPREAD=$(echo "${RUNS[raw,spread]:-}" | median)

# The mixed load: six request kinds at once on one server, MIX_CONNECTIONS in all (default 64),
# shared out among the kinds; before it, each kind alone on its own share, so that each kind's
# rate in the mix can be set against its solo rate. One wrk thread per kind.
MIX_KINDS=(get inbox patch scores time country)
MIX_CONNECTIONS=${ZINTORA_BENCH_MIX_CONNECTIONS:-64}
MIX_ROUNDS=${ZINTORA_BENCH_MIX_ROUNDS:-$ROUNDS}
for store in "${STORES[@]}"; do
  for variant in "${VARIANTS[@]}"; do scores_lua "${BASE[$store,$variant]}" "$WORK/scores-$store-$variant.lua"; done
done
mix_connections() {  # INDEX
  local n=${#MIX_KINDS[@]}
  echo $((MIX_CONNECTIONS / n + ($1 < MIX_CONNECTIONS % n ? 1 : 0)))
}
# Starts one kind's wrk in the background, its report in OUT.
mix_wrk() {  # KIND STORE VARIANT CONNECTIONS OUT
  local base=${BASE[$2,$3]} url args=()
  case $1 in
    get) url=$base$DOC; args=(-H 'X-Device-Id: benchdevice' -H "X-Device-Secret: $SECRET") ;;
    inbox) url=$base/v1/push/inbox; args=(-H "X-Push-Token: ${TOKEN[$2,$3]}") ;;
    patch) url=$base$DOC; args=(-s "$WORK/patch_spread.lua") ;;
    scores) url=$base/leaderboard; args=(-s "$WORK/scores-$2-$3.lua") ;;
    time) url=$base/get_time ;;
    country) url="$base/country?key=benchkey" ;;
  esac
  wrk -t 1 -c "$4" -d "${SECONDS_EACH}s" --latency "${args[@]}" "$url" >"$5" &
}
# "RATE P99_MS ERRORS" of a wrk report.
mix_figures() {  # OUT
  awk '/^Requests\/sec:/ {rate = $2}
    /Non-2xx or 3xx responses:/ {errors += $NF} /Socket errors:/ {errors += 1}
    $1 == "99%" {v = $2; f = 1
      if (v ~ /us$/) f = 0.001; else if (v ~ /ms$/) f = 1; else if (v ~ /m$/) f = 60000; else if (v ~ /s$/) f = 1000
      sub(/[a-z]+$/, "", v); p99 = v * f}
    END {printf "%s %.2f %d\n", rate, p99, errors}' "$1"
}
for round in $(seq "$MIX_ROUNDS"); do
  for store in "${STORES[@]}"; do
    for variant in "${VARIANTS[@]}"; do
      line="mix round $round (load $(cut -d ' ' -f 1 /proc/loadavg)) $store $variant:"
      for i in "${!MIX_KINDS[@]}"; do
        kind=${MIX_KINDS[$i]}
        mix_wrk "$kind" "$store" "$variant" "$(mix_connections "$i")" "$WORK/solo.out"
        wait $!
        read -r rate p99 errors < <(mix_figures "$WORK/solo.out")
        RUNS[$store,$variant,solo,$kind]+=" $rate"
        P99[$store,$variant,solo,$kind]+=" $p99"
        line+=" $kind solo $rate/s p99 ${p99}ms"
        [ "$errors" = 0 ] || line+=" ($errors failed)"
        line+=";"
      done
      pids=()
      for i in "${!MIX_KINDS[@]}"; do
        mix_wrk "${MIX_KINDS[$i]}" "$store" "$variant" "$(mix_connections "$i")" "$WORK/mix-${MIX_KINDS[$i]}.out"
        pids+=($!)
      done
      wait "${pids[@]}"
      for kind in "${MIX_KINDS[@]}"; do
        read -r rate p99 errors < <(mix_figures "$WORK/mix-$kind.out")
        RUNS[$store,$variant,mix,$kind]+=" $rate"
        P99[$store,$variant,mix,$kind]+=" $p99"
        line+=" $kind mixed $rate/s p99 ${p99}ms"
        [ "$errors" = 0 ] || line+=" ($errors failed)"
        line+=";"
      done
      echo "$line" >&2
    done
  done
done

if [ "$MIX_ONLY" != 1 ]; then
printf '%-28s %12s %12s %10s\n' "requests/s ($CONNECTIONS conns, ${SECONDS_EACH}s)" sqlite redis redis/sqlite
for op in time get patch_hot patch_spread; do
  printf '%-28s %12s %12s %10s\n' "$op" "${RESULT[sqlite,$op]:--}" "${RESULT[redis,$op]:--}" \
    "$(bench_ratio "${RESULT[redis,$op]:--}" "${RESULT[sqlite,$op]:--}")"
done
if [ -n "$REF" ]; then
  printf '\n%-28s %12s %12s %10s %10s\n' "reference, median of $ROUNDS" "sqlite ref" "redis ref" "sqlite/ref" "redis/ref"
  for op in patch_hot patch_spread; do
    printf '%-28s %12s %12s %10s %10s\n' "$op" "${RESULT[sqlite,ref,$op]:--}" "${RESULT[redis,ref,$op]:--}" \
      "$(bench_ratio "${RESULT[sqlite,cur,$op]:--}" "${RESULT[sqlite,ref,$op]:--}")" \
      "$(bench_ratio "${RESULT[redis,cur,$op]:--}" "${RESULT[redis,ref,$op]:--}")"
  done
fi
printf '\n%-28s' "PATCH p99 ms, median of $ROUNDS"
for store in "${STORES[@]}"; do for variant in "${VARIANTS[@]}"; do printf ' %12s' "$store $variant"; done; done
echo
for op in patch_hot patch_spread; do
  printf '%-28s' "$op"
  for store in "${STORES[@]}"; do for variant in "${VARIANTS[@]}"; do printf ' %12s' "${LATENCY[$store,$variant,$op]}"; done; done
  echo
done
printf '\n%-28s %12s %22s\n' "redis-benchmark" "requests/s" "HTTP(redis store)/raw"
printf '%-28s %12s %22s\n' "PING (/get_time)" "$RAW_PING" "$(bench_ratio "${RESULT[redis,time]:--}" "$RAW_PING")"
printf '%-28s %12s %22s\n' "HMGET (document read)" "$RAW_GET" "$(bench_ratio "${RESULT[redis,get]:--}" "$RAW_GET")"
printf '%-28s %12s %22s\n' "EVALSHA one key (hot)" "$RAW_HOT" "$(bench_ratio "${RESULT[redis,patch_hot]:--}" "$RAW_HOT")"
printf '%-28s %12s %22s\n' "EVALSHA 1000 keys (spread)" "$RAW_SPREAD" "$(bench_ratio "${RESULT[redis,patch_spread]:--}" "$RAW_SPREAD")"
if [ -n "$REF" ]; then
  printf '%-28s %12s %22s\n' "  reference, hot" "" "$(bench_ratio "${RESULT[redis,ref,patch_hot]:--}" "$RAW_HOT")"
  printf '%-28s %12s %22s\n' "  reference, spread" "" "$(bench_ratio "${RESULT[redis,ref,patch_spread]:--}" "$RAW_SPREAD")"
fi
if [[ " ${STORES[*]} " == *" redis "* ]]; then
  # Each round's own ratios, so drift between rounds is seen and not only the medians.
  printf '\n%-28s %10s %10s %10s %10s\n' "per round, HTTP(redis)/raw" "time/PING" "get/HMGET" "hot" "spread"
  read -r -a r_time <<<"${RUNS[redis,time]:-}"
  read -r -a r_get <<<"${RUNS[redis,get]:-}"
  read -r -a r_hot <<<"${RUNS[redis,cur,patch_hot]:-}"
  read -r -a r_spread <<<"${RUNS[redis,cur,patch_spread]:-}"
  read -r -a r_ping <<<"${RUNS[raw,ping]:-}"
  read -r -a r_hmget <<<"${RUNS[raw,get]:-}"
  read -r -a r_rawhot <<<"${RUNS[raw,hot]:-}"
  read -r -a r_rawspread <<<"${RUNS[raw,spread]:-}"
  for i in $(seq 0 $((ROUNDS - 1))); do
    printf '%-28s %10s %10s %10s %10s\n' "round $((i + 1))" "$(bench_ratio "${r_time[$i]}" "${r_ping[$i]}")" \
      "$(bench_ratio "${r_get[$i]}" "${r_hmget[$i]}")" "$(bench_ratio "${r_hot[$i]}" "${r_rawhot[$i]}")" \
      "$(bench_ratio "${r_spread[$i]}" "${r_rawspread[$i]}")"
  done
fi
echo "wrk's threads busy during /get_time (median of the rounds): $(echo "$WRK_BUSY" | median)%"
if [ "$MIXED" = 1 ]; then
  printf '\n%-38s %10s %8s %14s %8s %12s\n' "sqlite, beside score updates (median)" "PATCH/s" "p99 ms" "score posts/s" "p99 ms" "WAL bytes"
  for variant in "${VARIANTS[@]}"; do
    printf '%-38s %10s %8s %14s %8s %12s\n' "$variant" "$(echo "${RUNS[sqlite,$variant,mixed]:-}" | median)" \
      "$(echo "${P99[sqlite,$variant,mixed]:-}" | median)" "$(echo "${RUNS[sqlite,$variant,scores]:-}" | median)" \
      "$(echo "${P99[sqlite,$variant,scores]:-}" | median)" "$(stat -c %s "$WORK/sqlite-$variant/zintora.sqlite3-wal" 2>/dev/null || echo -)"
  done
fi
fi

# Per kind: solo and mixed rates and p99s (medians of the rounds), and mixed/solo; per server the
# sum of the kinds' rates.
for store in "${STORES[@]}"; do
  for variant in "${VARIANTS[@]}"; do
    printf '\n%-30s %10s %8s %10s %8s %11s\n' "mix: $store $variant ($MIX_CONNECTIONS conns)" "solo/s" "p99 ms" "mixed/s" "p99 ms" "mixed/solo"
    solo_sum=0
    mix_sum=0
    for i in "${!MIX_KINDS[@]}"; do
      kind=${MIX_KINDS[$i]}
      solo=$(echo "${RUNS[$store,$variant,solo,$kind]:-}" | median)
      mixed=$(echo "${RUNS[$store,$variant,mix,$kind]:-}" | median)
      solo_sum=$(awk -v a="$solo_sum" -v b="$solo" 'BEGIN {print a + b}')
      mix_sum=$(awk -v a="$mix_sum" -v b="$mixed" 'BEGIN {print a + b}')
      printf '%-30s %10s %8s %10s %8s %11s\n' "$kind ($(mix_connections "$i") conns)" "$solo" \
        "$(echo "${P99[$store,$variant,solo,$kind]:-}" | median)" "$mixed" \
        "$(echo "${P99[$store,$variant,mix,$kind]:-}" | median)" "$(bench_ratio "$mixed" "$solo")"
    done
    printf '%-30s %10s %8s %10s %8s %11s\n' "all kinds" "$solo_sum" "" "$mix_sum" "" "$(bench_ratio "$mix_sum" "$solo_sum")"
  done
done
