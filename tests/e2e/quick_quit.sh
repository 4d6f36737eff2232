#!/bin/bash
# Starts the game and quits it at once, many times side by side, from data folders that hold a
# device id but no save: the web client's worker is then still starting when the process ends.
# Every run must end by itself with status 0 (no crash, no hang). Usage: quick_quit.sh ZINTORA ASSETS
set -u
zintora=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)
runs=$((cores * 40))
((runs > 600)) && runs=600
printf 'quit\n' >"$work/quit.script"

run() {
  local dir=$work/run$1
  mkdir -p "$dir/internal"
  echo "quick-quit-$1" >"$dir/internal/device_id"
  # A bound only so that a hung run cannot hang the test; it is no measure of speed.
  timeout -k 5 120 "$zintora" --headless --script "$work/quit.script" --data-dir "$dir" --assets-dir "$assets" \
    --server http://127.0.0.1:9 >/dev/null 2>"$dir/stderr"
  echo $? >"$dir/status"
}

for ((i = 1; i <= runs; i++)); do
  run "$i" &
  ((i % cores == 0)) && wait
done
wait

failed=0
for ((i = 1; i <= runs; i++)); do
  status=$(cat "$work/run$i/status")
  if [ "$status" != 0 ]; then
    failed=$((failed + 1))
    case $status in
      124 | 137) why="did not end (hang)" ;;
      139) why="crashed (SIGSEGV)" ;;
      134) why="aborted" ;;
      *) why="ended with status $status" ;;
    esac
    echo "run $i $why; its last lines:"
    tail -n 3 "$work/run$i/stderr"
  fi
done
echo "$failed of $runs quick starts failed"
[ "$failed" = 0 ]
