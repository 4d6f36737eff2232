#!/usr/bin/env bash
# Runs every test (unit, scene, server, e2e) and each benchmark once, briefly.
# Usage: tools/test.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
BUILD=$1
shift
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0

# Includes must follow the layer order of the game's folders.
if ! python3 "$(dirname "$0")/check_layers.py"; then
  status=1
fi

ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j"${ZINTORA_JOBS:-$(nproc)}" "$@" >"$BUILD/ctest.log" 2>&1
ctest_status=$?
# Print the failures in full and the summary; the whole log stays in the build tree.
grep -E '\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run|Not Run ' "$BUILD/ctest.log" || true
if [ $ctest_status -ne 0 ]; then
  sed -n '/The following tests FAILED/,$p' "$BUILD/ctest.log"
  echo "--- output of the failed tests (from $BUILD/ctest.log) ---"
  awk '/\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception/{p=1} p{print} /^ *[0-9]+\/[0-9]+ Test .*Passed/{p=0}' "$BUILD/ctest.log" | head -400
  status=1
fi
grep -E 'tests passed|tests failed' "$BUILD/ctest.log" | tail -1

# Benchmarks: each once, briefly, so they keep working.
for bench in "$BUILD"/bench/bench_*; do
  [ -x "$bench" ] || continue
  if ! "$bench" --benchmark_min_time=0.01 >"$bench.log" 2>&1; then
    echo "benchmark failed: $(basename "$bench") (see $bench.log)"
    tail -20 "$bench.log"
    status=1
  fi
done
exit $status
