#!/usr/bin/env bash
# A push message end to end: the game registers with a local zintora-server, `zintora-server push`
# sends 40 coins to its token, and the running game shows the bonus window on the levels screen
# and pays them once collected; the message is then acknowledged and gone from the inbox.
#   push_bonus.sh ZINTORA BUILD SHOTS_DIR
set -euo pipefail
bin=$1 build=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../tools/server.sh"
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; zintora_server_stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
url=$(zintora_server_start "$build" "$work/server")
rm -rf "$shots" && mkdir -p "$shots"
sed "s#SHOTS#$shots#g" "$here/push_bonus.script" >"$work/script"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 150 "$bin" --data-dir "$work/game" --server "$url" \
  --script "$work/script" >"$work/game.log" 2>&1 &
game=$!

# The token is the device's secret: read from its file, handed over in the environment of one
# command, never printed.
token_file=$work/game/persistent/push_token
for _ in $(seq 1 600); do [ -s "$token_file" ] && break; sleep 0.1; done
[ -s "$token_file" ] || { cat "$work/game.log"; echo "the game did not register for push messages"; exit 1; }
"$build/bin/zintora-server" push --token "$(cat "$token_file")" --type coins --data 40 --data-dir "$work/server" >/dev/null

status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || { cat "$work/game.log"; echo "the game's script failed ($status)"; exit 1; }
if grep -qF "$(cat "$token_file")" "$work/game.log" "$work/server/server.log"; then
  echo "the push token reached a log"; exit 1
fi
# The registration came with the install's device secret, which no log shows either.
secret_file=$work/game/persistent/device_secret
[ -s "$secret_file" ] || { echo "the game made no device secret"; exit 1; }
if grep -qF "$(cat "$secret_file")" "$work/game.log" "$work/server/server.log"; then
  echo "the device secret reached a log"; exit 1
fi
# Paid, so acknowledged: nothing waits for the device any more.
left=$(ZT=$(cat "$token_file") python3 -c '
import json, os, sys, urllib.request
r = urllib.request.Request(sys.argv[1] + "/v1/push/inbox", headers={"X-Push-Token": os.environ["ZT"]})
print(len(json.load(urllib.request.urlopen(r, timeout=10))["messages"]))' "$url")
[ "$left" = 0 ] || { echo "$left messages still wait after the bonus window paid them"; exit 1; }
for f in 1_bonus_window 2_collected; do
  [ -s "$shots/$f.png" ] || { echo "missing screenshot $f"; exit 1; }
done
echo "screenshots in $shots"
