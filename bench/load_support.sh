# Shared by the load benchmarks (server_load.sh, leaderboard_load.sh), sourced after they set
# SECONDS_EACH and CONNECTIONS: a work folder whose processes stop when the script ends, a
# redis-server and zintora-servers on free loopback ports, and the wrk and redis-benchmark runs.

# Stops with a message when one of the TOOLs is not installed.
bench_need() {  # SCRIPT_NAME TOOL...
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

# WORK: a fresh folder; every pid added to PIDS is stopped, and the folder removed, at the exit.
WORK=$(mktemp -d)
PIDS=()
bench_cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap bench_cleanup EXIT

bench_free_port() {
  local p
  while true; do
    p=$((20000 + RANDOM % 40000))
    (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}

# A redis-server durable as a production one (append-only file, fsync every second) in WORK;
# sets REDIS_PORT. A port that looked free may be taken by the time Redis binds it (a busy
# machine's outgoing connections use the same range): then Redis exits, and another port is tried.
bench_start_redis() {  # SCRIPT_NAME
  local pid
  for _ in 1 2 3 4 5; do
    REDIS_PORT=$(bench_free_port)
    redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save "" --appendonly yes --appendfsync everysec --dir "$WORK" \
      --daemonize no >"$WORK/redis.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break
    kill "$pid" 2>/dev/null || true
  done
  PIDS+=("$pid")
  redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 ||
    { echo "$1: redis-server did not start:" >&2; tail -3 "$WORK/redis.log" >&2; exit 1; }
}

# Starts `BINARY serve` on a port of its choosing with ARGS (its output in WORK/NAME.out), waits
# until it listens and sets PORT; stops the script when it does not start.
bench_start_server() {  # SCRIPT_NAME BINARY NAME ARGS...
  local script=$1 bin=$2 name=$3
  shift 3
  "$bin" serve --port 0 --threads 16 "$@" >"$WORK/$name.out" 2>/dev/null </dev/null &
  PIDS+=($!)
  for _ in $(seq 100); do
    grep -q '^listening on ' "$WORK/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  PORT=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$WORK/$name.out")
  [ -n "$PORT" ] || { echo "$script: the $name server did not start" >&2; exit 1; }
}

# One wrk run of SECONDS_EACH on CONNECTIONS connections and WRK_THREADS threads (default 2):
# "REQUESTS/S AVG_LATENCY P99_MS".
bench_wrk() {  # URL [wrk args...]
  local url=$1
  shift
  wrk -t "${WRK_THREADS:-2}" -c "$CONNECTIONS" -d "${SECONDS_EACH}s" --latency "$@" "$url" | awk '
    /^Requests\/sec:/ {rate = $2}
    /^    Latency/ {avg = $2}
    $1 == "99%" {v = $2; f = 1
      if (v ~ /us$/) f = 0.001; else if (v ~ /ms$/) f = 1; else if (v ~ /m$/) f = 60000; else if (v ~ /s$/) f = 1000
      sub(/[a-z]+$/, "", v); p99 = v * f}
    END {printf "%s %s %.2f\n", rate, avg, p99}'
}

# requests/s of a redis-benchmark run of SECONDS_EACH * 40000 requests on CONNECTIONS connections.
bench_redis_rps() {  # [redis-benchmark args...] COMMAND...
  redis-benchmark -p "$REDIS_PORT" -c "$CONNECTIONS" -n $((SECONDS_EACH * 40000)) -q "$@" 2>/dev/null |
    tr '\r' '\n' | awk '/requests per second/ {for (i = 1; i <= NF; i++) if ($(i+1) == "requests") print $i}' | tail -1
}

# A / B with two decimals, "-" when B is not a positive number.
bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
