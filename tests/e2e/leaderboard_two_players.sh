#!/usr/bin/env bash
# Two players (two data folders) against a local zintora-server: each opens the leaderboard for
# the first time and chooses a name; the second finds the first above it (same score, reached
# earlier), and the server's own list says the same.
#   leaderboard_two_players.sh ZINTORA BUILD SHOTS_DIR
set -euo pipefail
bin=$1 build=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../tools/server.sh"
trap 'zintora_server_stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
url=$(zintora_server_start "$build" "$work/server")
rm -rf "$shots" && mkdir -p "$shots"
for name in ALPHA BRAVO; do
  sed "s#SHOTS#$shots#g; s#NAME#$name#g" "$here/leaderboard.script" >"$work/$name.script"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$bin" --data-dir "$work/$name" --server "$url" \
    --script "$work/$name.script" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
  sleep 1.1  # the second player reaches the same score in a later second
done
top=$("$build/bin/zintora-server" leaderboard top --period week --data-dir "$work/server")
echo "$top"
alpha=$(echo "$top" | grep -n ALPHA | cut -d: -f1)
bravo=$(echo "$top" | grep -n BRAVO | cut -d: -f1)
[ -n "$alpha" ] && [ -n "$bravo" ] && [ "$alpha" -lt "$bravo" ] || { echo "ALPHA is not above BRAVO"; exit 1; }
for f in ALPHA_2_world_week BRAVO_2_world_week BRAVO_3_country_week; do
  [ -s "$shots/$f.png" ] || { echo "missing screenshot $f"; exit 1; }
done
echo "screenshots in $shots"
