#!/usr/bin/env bash
# The event log end to end: two fresh installs (two data folders) play against a local
# zintora-server; `stats events` then shows 2 installs, their solves and the failed question by
# its answer. One of them switches sharing off and plays on: nothing more arrives. A third plays
# while the server is away and starts again once it is back: each of its events arrives once.
#   analytics_two_players.sh ZINTORA BUILD SHOTS_DIR
set -euo pipefail
bin=$1 build=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../tools/server.sh"
trap 'zintora_server_stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url=$(ZINTORA_SERVER_PORT=$port zintora_server_start "$build" "$work/server")
rm -rf "$shots" && mkdir -p "$shots"

play() {  # NAME SCRIPT
  sed "s#SHOTS#$shots#g; s#NAME#$1#g" "$here/$2" >"$work/$1.script"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 150 "$bin" --data-dir "$work/$1" --server "$url" \
    --script "$work/$1.script" >>"$work/$1.log" 2>&1 || { cat "$work/$1.log"; echo "$1's run of $2 failed"; exit 1; }
}
stats() { "$build/bin/zintora-server" stats events --data-dir "$work/server" "$@"; }

play ALPHA analytics_play.script
play BRAVO analytics_play.script
report=$(stats --html "$shots/events.html")
echo "$report"
echo "$report" | grep -q "from 2 installs, 2 questions solved" || { echo "not 2 installs with a solve each"; exit 1; }
echo "$report" | grep -Eq "^  [A-Z0-9 ]+  2 failed, 0 solved$" || { echo "the failed question is not counted by its answer"; exit 1; }
grep -q "<svg" "$shots/events.html" && ! grep -qi "<script" "$shots/events.html" || { echo "the page is not charts alone"; exit 1; }
# The install ids never reach the server's file, only their keyed hashes.
for who in ALPHA BRAVO; do
  id=$(cat "$work/$who/persistent/analytics_id")
  ! grep -qa "$id" "$work/server/zintora.sqlite3"* || { echo "$who's install id is stored in the clear"; exit 1; }
done

play ALPHA analytics_off.script
play ALPHA analytics_rest.script
after=$(stats | head -n 1)
echo "$after"
# The off run sent what it logged before the switch (its start), nothing after it.
echo "$after" | grep -q "2 questions solved" || { echo "a solve after sharing was switched off reached the server"; exit 1; }
off_total=$(echo "$after" | sed -n 's/.*: \([0-9]*\) events.*/\1/p')
play ALPHA analytics_rest.script
[ "$(stats | head -n 1 | sed -n 's/.*: \([0-9]*\) events.*/\1/p')" = "$off_total" ] ||
  { echo "a run with sharing off sent events"; exit 1; }
[ ! -s "$work/ALPHA/persistent/analytics_queue.json" ] || grep -q '"events":\[\]' "$work/ALPHA/persistent/analytics_queue.json" ||
  { echo "sharing off left events in the queue"; exit 1; }

# The server away: CHARLIE plays and queues; back again, one more start sends it all, once.
zintora_server_stop "$work/server"
play CHARLIE analytics_play.script
queued=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["events"]))' "$work/CHARLIE/persistent/analytics_queue.json")
[ "$queued" -gt 2 ] || { echo "nothing was queued while the server was away ($queued)"; exit 1; }
url=$(ZINTORA_SERVER_PORT=$port zintora_server_start "$build" "$work/server")
play CHARLIE analytics_rest.script
play CHARLIE analytics_rest.script  # a second start sends nothing twice
final=$(stats)
echo "$final" | head -n 1
echo "$final" | grep -q "from 3 installs, 3 questions solved" || { echo "the queued events did not all arrive once"; exit 1; }
echo "$final" | grep -Eq "^  [A-Z0-9 ]+  3 failed, 0 solved$" || { echo "CHARLIE's failure did not arrive once"; exit 1; }
python3 -c 'import json, sys; sys.exit(len(json.load(open(sys.argv[1]))["events"]) != 0)' \
  "$work/CHARLIE/persistent/analytics_queue.json" || { echo "confirmed events are still queued"; exit 1; }
[ -s "$shots/ALPHA_failed.png" ] && [ -s "$shots/ALPHA_sharing_off.png" ] || { echo "missing screenshots"; exit 1; }
echo "screenshots and the events page in $shots"
