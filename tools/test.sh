#!/usr/bin/env bash
# Runs every test (unit, scene, server, e2e) and each benchmark once, briefly; in a build with
# the fuzz targets, each of them for a short while too.
# Usage: tools/test.sh [--sanitize] BUILD_DIR [ctest arguments...]
#   --sanitize: the build is a sanitizer build; runs the unit, scene and server tests, with leak,
#   address and undefined-behaviour findings failing the run.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
BUILD=$1
shift
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
JOBS=${ZINTORA_JOBS:-$(nproc)}
CORES=$(nproc)
status=0

# Includes must follow the layer order of the game's folders (the sanitizer run has the same sources).
if [ $sanitize -eq 0 ] && ! python3 "$(dirname "$0")/check_layers.py"; then
  status=1
fi

labels=()
if [ $sanitize -eq 1 ]; then
  supp="$ROOT/tools/sanitize"
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  labels=(-L 'unit|scene|server')
fi

ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j"$JOBS" "${labels[@]}" "$@" >"$BUILD/ctest.log" 2>&1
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

# Each unit and scene binary once as a whole too (CTest starts one process per test): state that
# one test leaves behind for the next fails here. In parallel, as CTest runs.
whole_log="$BUILD/whole-binaries"
mkdir -p "$whole_log"
run_whole() {
  local bin=$1 name=${1##*/}
  if "$bin" --gtest_brief=1 >"$2/$name.log" 2>&1; then return 0; fi
  echo "whole binary failed: $name (see $2/$name.log)"
  grep -E '^\[  FAILED  \]|Segmentation|Aborted' "$2/$name.log" | head -20
  return 1
}
export -f run_whole
wholes=()
for bin in "$BUILD"/tests/unit_* "$BUILD"/tests/scene/scene_*; do
  [ -x "$bin" ] && [ -f "$bin" ] && wholes+=("$bin")
done
if [ ${#wholes[@]} -gt 0 ] && ! printf '%s\n' "${wholes[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_whole "$1" "$2"' _ {} "$whole_log"; then
  status=1
fi

# The browser tests, where zintora.sh made the browser build; said plainly when they do not run.
if [ $sanitize -eq 0 ]; then
  if [ -n "${ZINTORA_WEB_DIR:-}" ]; then
    if "$ROOT/tests/web/run.sh" "$BUILD" "$ZINTORA_WEB_DIR" >"$BUILD/web-tests.log" 2>&1; then
      echo "browser tests: $(grep -E '^# pass' "$BUILD/web-tests.log" | grep -oE '[0-9]+') passed (screenshots in $BUILD/web-shots)"
    else
      echo "browser tests FAILED (from $BUILD/web-tests.log):"
      grep -E '^not ok|error:|# (pass|fail)' "$BUILD/web-tests.log" | head -40
      status=1
    fi
  else
    echo "browser tests: skipped: ${ZINTORA_WEB_SKIPPED:-run ./zintora.sh test to have them}"
  fi
fi

# Benchmarks: each once, briefly, so they keep working.
for bench in "$BUILD"/bench/bench_*; do
  [ -x "$bench" ] || continue
  if ! "$bench" --benchmark_min_time=0.01 >"$bench.log" 2>&1; then
    echo "benchmark failed: $(basename "$bench") (see $bench.log)"
    tail -20 "$bench.log"
    status=1
  fi
done

# Fuzz targets (a clang build with ZINTORA_FUZZ): each for ZINTORA_FUZZ_SECONDS (default 20; 10
# on one or two cores, where they run one at a time), half the cores at once. New inputs go to a
# corpus in the build tree; the committed seeds are only read.
fuzzers=("$BUILD"/fuzz/fuzz_*)
if [ -x "${fuzzers[0]}" ]; then
  seconds=${ZINTORA_FUZZ_SECONDS:-$(( CORES <= 2 ? 10 : 20 ))}
  parallel=$(( CORES / 2 > 0 ? CORES / 2 : 1 ))
  run_fuzzer() {
    local bin=$1 name=${1##*/fuzz_}
    local seeds="$ROOT/fuzz/corpus/$name" work="$BUILD/fuzz/corpus-$name" dict=()
    mkdir -p "$work" "$BUILD/fuzz/findings"
    [ -f "$ROOT/fuzz/$name.dict" ] && dict=(-dict="$ROOT/fuzz/$name.dict")
    if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$BUILD/fuzz/findings/$name-" "${dict[@]}" "$work" "$seeds" >"$BUILD/fuzz/$name.log" 2>&1; then
      echo "fuzz $name: $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$BUILD/fuzz/$name.log" | grep -oE '[0-9]+$') runs in ${seconds}s, no finding"
    else
      echo "fuzz $name: FINDING (see $BUILD/fuzz/$name.log and $BUILD/fuzz/findings/)"
      grep -E 'ERROR|runtime error|invariant broken|SUMMARY' "$BUILD/fuzz/$name.log" | head -5
      return 1
    fi
  }
  pids=()
  for bin in "${fuzzers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 0.2; done
    run_fuzzer "$bin" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
fi
exit $status
