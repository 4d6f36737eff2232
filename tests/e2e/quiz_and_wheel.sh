#!/usr/bin/env bash
# The champions quiz and the lucky wheel end to end on a local zintora-server: a fresh install
# finds the quiz locked; the same player with enough stars plays a quiz of two questions (the
# server's settings say two), takes its reward and spins the wheel. The saved records must show
# the finished quiz, its reward and the spin's coins.
#   quiz_and_wheel.sh ZINTORA BUILD SHOTS_DIR [LANGUAGE] [WIDTHxHEIGHT]
set -euo pipefail
bin=$1 build=$2 shots=$3 language=${4:-en} window=${5:-540x960}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../tools/server.sh"
trap 'zintora_server_stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp -r "$build/server-content" "$work/content"
python3 - "$work/content/General/generalData.json" <<'PY'
import json, sys
path = sys.argv[1]
settings = json.load(open(path))
settings["championsQuizQuestionsAmount"] = 2
settings["generalDBVersion"] = settings.get("generalDBVersion", 0) + 1
json.dump(settings, open(path, "w"))
PY
url=$(zintora_server_start "$build" "$work/server" "$work/content")
rm -rf "$shots" && mkdir -p "$shots"
run() {  # SCRIPT [ENV...]
  local script=$1
  shift
  sed "s#SHOTS#$shots#g" "$here/$script" >"$work/$script"
  env "$@" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 150 "$bin" --data-dir "$work/data" --server "$url" \
    --device-language "$language" --window "$window" --script "$work/$script" >"$work/$script.log" 2>&1 ||
    { cat "$work/$script.log"; exit 1; }
}
run quiz_locked.script
run quiz_and_wheel.script ZINTORA_PLAYER_STARS=2000
# The records as saved at the quit: the finished quiz, its reward and the spin (the coins start at
# 100; the level reward is 15 and a wheel piece pays 25 to 250, or refills the hearts).
python3 - "$work/data" <<'PY'
import base64, json, pathlib, sys
save = sorted(pathlib.Path(sys.argv[1]).rglob("game_data.json"))[0]
text = save.read_text()
try:
    text = base64.b64decode(text, validate=True).decode("utf-16-le")
except ValueError:
    pass
data = json.loads(text)
world = next(s for s in json.loads(data["level_data_base"]) if s.get("championObject"))
quiz = world["championObject"]
problems = []
if quiz["questionSolved"] != 2 or not all(q["isDone"] for q in quiz["levelProgress"]["levels"]):
    problems.append("the quiz is not finished: %s" % json.dumps(quiz)[:300])
if quiz["needsToTakePrize"]:
    problems.append("the quiz reward was not taken")
if data["coins"] < 115:
    problems.append("coins %d: the level reward or the spin was not paid" % data["coins"])
if data["is_spin_available"]:
    problems.append("the free spin is still there")
if problems:
    sys.exit("; ".join(problems))
print("quiz finished, %d coins" % data["coins"])
PY
for f in "$shots"/*.png; do head -c 8 "$f" | od -An -c | grep -q 'P   N   G' || { echo "not a PNG: $f"; exit 1; }; done
echo "screenshots in $shots"
