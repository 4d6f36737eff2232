#!/usr/bin/env bash
# Two players (two data folders) against a local zintora-server: A shares an invitation link,
# B starts fresh through it (the zintora:// address its web page opens, given to --open-link),
# and A's next start offers the claim, whose window pays. Then three more friends join, one for
# each other language, so the window is seen paying in English, Hebrew, Arabic and Japanese.
#   invite_two_players.sh ZINTORA BUILD SHOTS_DIR
set -euo pipefail
bin=$1 build=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../tools/server.sh"
trap 'zintora_server_stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
url=$(zintora_server_start "$build" "$work/server")
rm -rf "$shots" && mkdir -p "$shots"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

play() {  # NAME PLAYER SCRIPT [zintora arguments...]: one run in PLAYER's data folder; its log in $work/NAME.log
  local name=$1 player=$2 script=$3
  shift 3
  sed "s#SHOTS#$shots#g" "$script" >"$work/$name.script"
  timeout 120 "$bin" --data-dir "$work/$player" --server "$url" --verbose --script "$work/$name.script" "$@" \
    >"$work/$name.log" 2>&1 || { echo "the run $name failed:"; tail -n 30 "$work/$name.log"; exit 1; }
}
invitees() {  # the invitees of A's document, as the server keeps them (asked as A's install)
  curl -sf -H "X-Device-Id: $a_id" -H "X-Device-Secret: $(cat "$work/A/persistent/device_secret")" \
    "$url/v1/documents/inviteUsers/$a_id"
}

# A's first start, up to a shared link.
cat >"$work/a_first.script" <<'S'
frames 10
tap Loading/LoaderController/safeArea/accept_/card/acceptButton
wait 0.8
tap Loading/PopUpManager/PopUpLanguages/window/okButton
wait 6
tap Main/Screens/LevelsScreen/fingerHolder/Cell0
wait 0.8
back
wait 1
tap Main/Screens/LevelsScreen/inviteFriendsButton/inviteButton
wait 1
idle
tap Main/PopUpManager/PopUpInviteFriends/window/inviteButton
wait 0.5
idle
screenshot SHOTS/A_1_shared.png
quit
S
play A A "$work/a_first.script" --device-language en
a_id=$(cat "$work/A/internal/device_id")
# A's install bound its secret to its id: whoever knows only the id (it is in the link) is refused.
status=$(curl -s -o /dev/null -w '%{http_code}' -H "X-Device-Id: $a_id" "$url/v1/documents/inviteUsers/$a_id")
[ "$status" = 403 ] || { echo "A's document answered $status to its id alone"; exit 1; }
short=$(grep -o 'Shared to the clipboard: .*' "$work/A.log" | grep -oE 'https?://[^ ]+/l/[A-Za-z0-9_-]+' | head -n 1)
[ -n "$short" ] || { echo "A shared no short link:"; grep -i link "$work/A.log"; exit 1; }
echo "A's link: $short"
page=$(curl -sf "$short")
open=$(grep -oE 'zintora://open\?link=[^"]+' <<<"$page" | head -n 1)
[ -n "$open" ] || { echo "the link's page opens no zintora:// address:"; echo "$page"; exit 1; }

# A friend's fresh start through the link, then A's start that pays.
cat >"$work/b.script" <<'S'
frames 10
tap Loading/LoaderController/safeArea/accept_/card/acceptButton
wait 0.8
tap Loading/PopUpManager/PopUpLanguages/window/okButton
wait 6
idle
quit
S
# Until a question is solved the levels screen opens on its finger guide; it is followed first.
cat >"$work/a_pays.script" <<'S'
frames 10
wait 4
idle
tap Main/Screens/LevelsScreen/fingerHolder/Cell0
wait 0.8
back
wait 1
screenshot SHOTS/LANG_0_levels.png
tap Main/Screens/LevelsScreen/inviteFriendsButton/claimButton
wait 0.4
screenshot SHOTS/LANG_1_before.png
wait 8
idle
screenshot SHOTS/LANG_2_after.png
quit
S
n=0
for lang in en he ar ja; do
  n=$((n + 1))
  play "B_$lang" "B_$lang" "$work/b.script" --open-link "$open"
  b_id=$(cat "$work/B_$lang/internal/device_id")
  invitees | grep -q "{\"udid\":\"$b_id\",\"is_rewarded\":false}" ||
    { echo "B_$lang is not an unpaid invitee of A: $(invitees)"; exit 1; }
  sed "s#LANG#A_$lang#g" "$work/a_pays.script" >"$work/a_pays_$lang.script"
  play "A_pays_$lang" A "$work/a_pays_$lang.script" --device-language "$lang"
  # The friend is paid for: rewarded in the cloud, and no other friend is left unpaid.
  invitees | grep -q "{\"udid\":\"$b_id\",\"is_rewarded\":true}" || { echo "A did not mark B_$lang: $(invitees)"; exit 1; }
  ! invitees | grep -q '"is_rewarded":false' || { echo "A left a friend unpaid: $(invitees)"; exit 1; }
  [ "$(invitees | grep -o '"udid"' | wc -l)" -eq $n ] || { echo "A's list is not $n friends: $(invitees)"; exit 1; }
done
# A later start through the link registers nothing.
printf 'frames 10\nwait 6\nidle\nquit\n' >"$work/again.script"
play B_en_again B_en "$work/again.script" --open-link "$open"
[ "$(invitees | grep -o '"udid"' | wc -l)" -eq 4 ] || { echo "a second start registered again: $(invitees)"; exit 1; }
for f in A_1_shared A_en_1_before A_en_2_after A_he_2_after A_ar_2_after A_ja_2_after; do
  [ -s "$shots/$f.png" ] || { echo "missing screenshot $f"; exit 1; }
done
echo "screenshots in $shots"
