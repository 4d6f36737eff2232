#!/usr/bin/env bash
# Zintora's two set-up commands: `play` and `test`. Each installs what a fresh Debian 12
# machine lacks, builds incrementally, then plays or tests.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD=${ZINTORA_BUILD:-$ROOT/build}
# Parallel jobs for the build and the test run (default: one per core).
export ZINTORA_JOBS=${ZINTORA_JOBS:-$(nproc)}

# The one list of Debian packages the project needs, to build, play and test.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libcurl4-openssl-dev rapidjson-dev libcpp-httplib-dev libssl-dev
  libsqlite3-dev libhiredis-dev redis-server libboost1.74-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig libfontconfig-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  wrk python3
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "zintora: installing ${missing[*]}" >&2
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$BUILD" -- -j"$ZINTORA_JOBS" | grep -vE '^\[[0-9]+/[0-9]+\]' || true
  # grep swallows the status; check the build really finished
  cmake --build "$BUILD" -- -j"$ZINTORA_JOBS" >/dev/null
}

cmd=${1:-}
case "$cmd" in
  play)
    shift
    install_missing
    build
    exec "$ROOT/tools/play.sh" "$BUILD" "$@"
    ;;
  test)
    shift
    install_missing
    build
    exec "$ROOT/tools/test.sh" "$BUILD" "$@"
    ;;
  *)
    echo "usage: ./zintora.sh play|test" >&2
    exit 2
    ;;
esac
