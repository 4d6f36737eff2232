#!/usr/bin/env bash
# Scale test of zintora-server on loopback (run by hand):
#   bench/scale_out.sh BUILD [--quick] [--seconds S] [--failover-seconds S] [--connections C] [--devices D]
#                      [--replicas R] [--mix mixed|patch] [--pin] [--failover-only]
#                      [--batches [--reference OTHER_ZINTORA_SERVER]]
# Starts a Redis Cluster of 3 masters with 2 replicas each (and one of 1 master) as plain
# redis-server processes, 1 to 3 zintora-servers and HAProxy in front, drives a mixed load
# through HAProxy, kills one server and one Redis master during a run, then checks every
# acknowledged write. Prints the requests/s for 1, 2 and 3 servers on 3 masters and on 1, the
# time requests failed after the master was killed, and how many acknowledged writes were lost.
# --quick is the small version the server tests run: 3 masters, 2 servers, a 7 s run, one
# master killed, no throughput runs. --replicas: each master's replicas (a master promoted in a
# failover still has one to WAIT for only with 2). --mix patch: 90% document writes. --pin: each
# master, the servers, HAProxy and wrk on CPUs of their own (taskset). --failover-only: no
# throughput runs. --batches: only leaderboard batches (3 updates and a list) per Redis CPU second,
# on one Redis node and on the cluster, beside --reference when given.
# Everything listens on 127.0.0.1 and stops when it ends.
set -euo pipefail
BUILD=${1:?usage: bench/scale_out.sh BUILD [--quick] [options]}
shift
for tool in redis-server redis-cli haproxy python3; do
  command -v "$tool" >/dev/null || { echo "scale_out: $tool is missing (./zintora.sh test installs it)" >&2; exit 1; }
done
if [[ " $* " != *" --quick "* ]]; then
  command -v wrk >/dev/null || { echo "scale_out: wrk is missing" >&2; exit 1; }
fi
exec python3 "$(dirname "$0")/scale_out.py" "$BUILD" "$@"
