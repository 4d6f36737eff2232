#!/usr/bin/env bash
# Zintora's set-up commands: `play`, `test` and `package` (the .deb packages of the game and
# the server, in build/packages/). Each installs what a fresh Debian 12
# machine lacks, builds incrementally, then plays or tests. `test --sanitize` builds with clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz targets into build-sanitize/, runs
# the unit, scene and server tests there, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD=${ZINTORA_BUILD:-$ROOT/build}
# Parallel jobs for the build and the test run (default: one per core).
export ZINTORA_JOBS=${ZINTORA_JOBS:-$(nproc)}

# The one list of Debian packages the project needs, to build, play and test.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libcurl4-openssl-dev rapidjson-dev libcpp-httplib-dev libssl-dev libsystemd-dev dbus-daemon
  libsqlite3-dev libhiredis-dev redis-server haproxy libboost1.74-dev libicu-dev prometheus-cpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig libfontconfig-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  wrk python3
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream lintian
)

# What the browser build adds, installed only by the commands that build it (web, play --web,
# and test where it runs the browser tests): Debian's emscripten and Chromium, no downloaded
# toolchain or browser; fonttools cuts the Japanese and the symbol fonts down for the page.
WEB_PACKAGES=(emscripten binaryen chromium fonttools fonts-symbola)

install_missing() {
  local missing=() wanted=("${PACKAGES[@]}")
  [ "${1:-}" = web ] && wanted=("${WEB_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "zintora: installing ${missing[*]}" >&2
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Progress of a build on one line: rewritten in place on a terminal, every tenth otherwise.
_progress() {  # DONE TOTAL
  if [ -t 2 ]; then
    printf '\rzintora: building, step %d of %d ' "$1" "$2" >&2
  elif [ $(($1 * 10 / $2)) -ne $(($(($1 - 1)) * 10 / $2)) ] || [ "$1" -eq 1 ]; then
    echo "zintora: building, step $1 of $2" >&2
  fi
}

# Builds the tree DIR into LOG, saying WHAT once the first step starts and the progress on one
# line; returns the build's status.
_build_tree() {  # DIR LOG WHAT
  local line started=0 status
  cmake --build "$1" -- -j"$ZINTORA_JOBS" 2>&1 | tee "$2" | while IFS= read -r line; do
    # "[0/2] Re-checking globbed directories" comes before every build, even one with nothing to do.
    if [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\]\  ]] && [[ $line != *"Re-checking globbed"* ]]; then
      if [ $started -eq 0 ]; then
        echo "zintora: $3" >&2
        started=1
      fi
      _progress "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
  status=${PIPESTATUS[0]}
  [ -t 2 ] && grep -qE '^\[[1-9][0-9]*/[0-9]+\] ' "$2" && echo >&2
  return "$status"
}

# CI builds treat warnings as errors; elsewhere a warning must not stop a player's build.
WERROR=OFF
[ "${CI:-}" = true ] && WERROR=ON

# Free space in MiB on the file system that holds the build.
_free_mib() {
  df -Pm "$BUILD" | awk 'NR == 2 { print $4 }'
}

build() {
  local log=$BUILD/build.log status
  mkdir -p "$BUILD"
  if [ ! -f "$BUILD/build.ninja" ]; then
    # A full disk stops a build halfway with errors that do not say why: warn before it starts.
    if [ "$(_free_mib)" -lt "$FIRST_BUILD_MIB" ]; then
      echo "zintora: warning: $(_free_mib) MiB free for $BUILD; a first build needs about $FIRST_BUILD_MIB MiB" >&2
    fi
    echo "zintora: setting up the build in $BUILD" >&2
    if ! cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZINTORA_WERROR=$WERROR $EXTRA_CMAKE >"$log" 2>&1; then
      echo "zintora: setting up the build failed; the last lines of $log:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
  elif ! grep -q "^ZINTORA_WERROR:BOOL=$WERROR\$" "$BUILD/CMakeCache.txt"; then
    if ! cmake "$BUILD" -DZINTORA_WERROR=$WERROR >"$log" 2>&1; then
      echo "zintora: setting up the build failed; the last lines of $log:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
  fi
  set +e
  _build_tree "$BUILD" "$log" "building the game (a first build takes several minutes; the full output goes to $log)"
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    # Not every tool says so when the disk is full (ar: "reason: Success").
    if grep -q 'No space left on device' "$log" || [ "$(_free_mib)" -lt 256 ]; then
      echo "zintora: the build failed because the disk is full ($(_free_mib) MiB free for $BUILD; a first build needs about $FIRST_BUILD_MIB MiB). Free some space and run the same command again." >&2
      exit 1
    fi
    echo "zintora: the build failed (status $status). The errors, from $log:" >&2
    grep -E 'error|FAILED' "$log" | head -n 20 >&2 || tail -n 20 "$log" >&2
    exit 1
  fi
}

# The browser build into build-web/: the libraries from Debian's source packages once (cached by
# version), then the game with emcc; the page ends up in build-web/page/.
WEB=${ZINTORA_WEB_BUILD:-$ROOT/build-web}
# The test command makes the browser build itself from this many cores, or from WEB_CACHED_CORES
# when its libraries are built or cached already: then it fits in CI's hour beside the rest. On
# 2 cores (measured on a loaded machine) the libraries take 23 minutes and the game 11.
WEB_BUILD_CORES=6
WEB_CACHED_CORES=4
web_build() {
  local sysroot log=$WEB/game-build.log status
  install_missing web
  sysroot=$("$ROOT/tools/web/build_sysroot.sh" "$WEB")
  export NODE_PATH=/usr/share/nodejs
  mkdir -p "$WEB/game"
  # Warnings in the shared code are the desktop build's to catch (CI makes them errors there);
  # emscripten's older C++ library warns on its own.
  if [ ! -f "$WEB/game/build.ninja" ]; then
    echo "zintora: setting up the browser build in $WEB/game" >&2
    if ! emcmake cmake -S "$ROOT" -B "$WEB/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZINTORA_WEB_SYSROOT="$sysroot" -DZINTORA_WEB_ASSETS="$BUILD/assets" -DZINTORA_WEB_PAGE="$WEB/page" >"$log" 2>&1; then
      echo "zintora: setting up the browser build failed; the last lines of $log:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
  fi
  set +e
  _build_tree "$WEB/game" "$log" "building the game for the browser (the full output goes to $log)"
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "zintora: the browser build failed (status $status). The errors, from $log:" >&2
    grep -E 'error|FAILED' "$log" | head -n 20 >&2 || tail -n 20 "$log" >&2
    exit 1
  fi
}

EXTRA_CMAKE=""
FIRST_BUILD_MIB=3500
cmd=${1:-}
case "$cmd" in
  web)
    shift
    install_missing
    build
    web_build
    echo "zintora: the game for the browser is in $WEB/page (./zintora.sh play --web serves it)" >&2
    ;;
  play)
    shift
    install_missing
    build
    if [ "${1:-}" = "--web" ]; then
      shift
      web_build
      exec "$ROOT/tools/play.sh" --web "$WEB/page" "$BUILD" "$@"
    fi
    exec "$ROOT/tools/play.sh" "$BUILD" "$@"
    ;;
  test)
    shift
    install_missing
    if [ "${1:-}" = "--sanitize" ]; then
      shift
      BUILD=${ZINTORA_SANITIZE_BUILD:-$ROOT/build-sanitize}
      export CC=clang CXX=clang++
      EXTRA_CMAKE="-DZINTORA_SANITIZE=ON -DZINTORA_FUZZ=ON -DZINTORA_BENCH=OFF"
      FIRST_BUILD_MIB=3000
      # On one or two cores the sanitized build alone takes about 25 minutes; the scene tests are
      # a quarter of it and have run in the normal build already.
      if [ "$(nproc)" -le 2 ] && [ ! -f "$BUILD/build.ninja" ]; then
        echo "zintora: $(nproc) cores: the sanitized run leaves out the scene tests" >&2
        EXTRA_CMAKE="$EXTRA_CMAKE -DZINTORA_SCENE_TESTS=OFF"
      fi
      build
      exec "$ROOT/tools/test.sh" --sanitize "$BUILD" "$@"
    fi
    build
    # The browser tests need the browser build. Its libraries, built from Debian's source packages,
    # are the slow part, kept in a cache outside the build (tools/web/build_sysroot.sh): the tests
    # run where the browser build exists, where the machine has the cores to make it in time, or
    # with ZINTORA_WEB_TESTS=on; otherwise the run says why not.
    web_tests=${ZINTORA_WEB_TESTS:-auto} cores=$(nproc) libraries=missing
    if [ "$web_tests" = auto ] && command -v emcc >/dev/null; then
      libraries=$("$ROOT/tools/web/build_sysroot.sh" --state "$WEB")
    fi
    if [ "$web_tests" = off ]; then
      export ZINTORA_WEB_SKIPPED="ZINTORA_WEB_TESTS=off"
    elif [ "$web_tests" = on ] || [ -f "$WEB/page/game.wasm" ] || [ "$cores" -ge "$WEB_BUILD_CORES" ] ||
        { [ "$libraries" != missing ] && [ "$cores" -ge "$WEB_CACHED_CORES" ]; }; then
      web_build
      export ZINTORA_WEB_DIR=$WEB
    else
      if [ "$libraries" = missing ]; then
        why="its libraries are neither built nor in the cache (${ZINTORA_CACHE_DIR-${XDG_CACHE_HOME:-$HOME/.cache}/zintora}), and this machine has $cores cores: making them and the game takes $WEB_BUILD_CORES to fit in CI's time"
      else
        why="its libraries are $libraries, but this machine has $cores cores: the game alone takes $WEB_CACHED_CORES to fit in CI's time"
      fi
      export ZINTORA_WEB_SKIPPED="no browser build in $WEB yet; ./zintora.sh web makes it (its libraries take about ten minutes once), or run with ZINTORA_WEB_TESTS=on. Not made here: $why"
    fi
    exec "$ROOT/tools/test.sh" "$BUILD" "$@"
    ;;
  package)
    shift
    install_missing
    build
    exec "$ROOT/tools/package.sh" "$BUILD"
    ;;
  *)
    echo "usage: ./zintora.sh play [--web] [game options] | test [--sanitize] [ctest options] | web | package" >&2
    exit 2
    ;;
esac
