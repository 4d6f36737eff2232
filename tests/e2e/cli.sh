#!/usr/bin/env bash
# The command line's refusals: each prints a clear message and exits with status 2.
# Usage: cli.sh ZINTORA
set -uo pipefail
bin=$1
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'jump 3\n' >"$work/bad.script"
check() {  # expected-status expected-text args...
  local want=$1 text=$2
  shift 2
  out=$(SDL_VIDEODRIVER=offscreen timeout 30 "$bin" --headless --data-dir "$work/d" "$@" 2>&1)
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: zintora $* → status $got, output: $out (wanted $want and '$text')"
    fail=1
  fi
}
check 2 "unknown argument '--bogus'" --bogus
check 2 "--window needs WIDTHxHEIGHT" --window big
check 2 "--safe-area needs X,Y,W,H" --safe-area 1,2,3
check 2 "--run-seconds needs a positive number" --run-seconds -1
check 2 "the assets folder was not found at $work/none" --assets-dir "$work/none"
check 2 "cannot read the script $work/missing.script" --assets-dir "$work" --script "$work/missing.script"
check 2 "line 1: unknown step 'jump 3'" --assets-dir "$work" --script "$work/bad.script"
# A data folder nothing can be written in: refused before anything is played.
touch "$work/plainfile"
check2() {  # like check, with its own --data-dir
  local want=$1 text=$2
  shift 2
  out=$(SDL_VIDEODRIVER=offscreen timeout 30 "$bin" --headless "$@" 2>&1)
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: zintora $* → status $got, output: $out (wanted $want and '$text')"
    fail=1
  fi
}
check2 2 "the data folder $work/plainfile cannot be used" --assets-dir "$work" --data-dir "$work/plainfile" --demo
check2 2 "cannot be used" --assets-dir "$work" --data-dir /proc/zintora-data --demo
if [ "$(id -u)" -ne 0 ]; then  # the superuser writes into read-only folders
  mkdir -p "$work/readonly" && chmod 555 "$work/readonly"
  check2 2 "cannot be used" --assets-dir "$work" --data-dir "$work/readonly" --demo
  chmod 755 "$work/readonly"
fi
check 0 "" --assets-dir "$work" --demo --run-seconds 0.5
check 2 "--open-link needs a link" --open-link
# A link that is not one of the game's is ignored with a message, and the game runs on.
check 0 "is ignored: it does not lead to the game's web page" --assets-dir "$work" --demo --run-seconds 0.5 \
  --open-link "https://elsewhere.example/?udid=abc"
check 0 "is ignored: its \"udid\" is not a plain device id" --assets-dir "$work" --demo --run-seconds 0.5 \
  "zintora://open?link=http%3A%2F%2F127.0.0.1%3A8080%2F%3Fudid%3D..%2Fx"
[ $fail -eq 0 ] && echo "cli: all refusals as expected"
exit $fail
