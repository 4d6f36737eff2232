#!/usr/bin/env bash
# Runs the real zintora binary with a script and checks that it ended well and wrote its
# screenshots. Usage: run_script.sh ZINTORA SCRIPT SHOTS_DIR [zintora arguments...]
set -euo pipefail
bin=$1 script=$2 shots=$3
shift 3
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s#SHOTS#$shots#g" "$script" >"$work/script"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
timeout 120 "$bin" --data-dir "$work/data" --script "$work/script" "$@"
for f in $(grep -oE 'screenshot [^ ]+' "$work/script" | cut -d' ' -f2); do
  [ -s "$f" ] || { echo "missing screenshot $f"; exit 1; }
  head -c 8 "$f" | od -An -c | grep -q 'P   N   G' || { echo "not a PNG: $f"; exit 1; }
done
echo "screenshots in $shots"
