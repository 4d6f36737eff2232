#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_image, FreeType, HarfBuzz,
# ICU) from Debian's source packages with Debian's emscripten, once, into
# WEB_DIR/sysroot-<versions>/. Emscripten's own ports download from the internet, so they are not
# used. A finished sysroot is kept; rerunning with the same versions does nothing. It is also kept
# in a cache outside the build (ZINTORA_CACHE_DIR, default ~/.cache/zintora; empty: none) with
# the checksums of its files, so a fresh clone on the same machine copies it instead of building
# it again; a copy whose files do not match their checksums is dropped and built anew.
# Usage: tools/web/build_sysroot.sh [WEB_DIR]   (prints the sysroot's path on stdout)
#        tools/web/build_sysroot.sh --state [WEB_DIR]   (prints "built", "cached" or "missing")
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
state_only=0
if [ "${1:-}" = --state ]; then
  state_only=1
  shift
fi
WEB=$(mkdir -p "${1:-$ROOT/build-web}" && cd "${1:-$ROOT/build-web}" && pwd)
CACHE=${ZINTORA_CACHE_DIR-${XDG_CACHE_HOME:-$HOME/.cache}/zintora}
JOBS=${ZINTORA_JOBS:-$(nproc)}
# Debian's emcc runs its JS tools with the system node, which does not see Debian's JS modules.
export NODE_PATH=/usr/share/nodejs

# Source package and the upstream version it must carry (bookworm main).
LIBS=(sdl2 freetype harfbuzz ttf image icu)
declare -A PKG=([sdl2]=libsdl2 [freetype]=freetype [harfbuzz]=harfbuzz [ttf]=libsdl2-ttf [image]=libsdl2-image [icu]=icu)
declare -A VER=([sdl2]=2.26.5 [freetype]=2.12.1 [harfbuzz]=6.0.0 [ttf]=2.20.1 [image]=2.6.3 [icu]=72.1)
EMVER=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p' || true)
if [ -z "$EMVER" ]; then
  [ $state_only -eq 1 ] && { echo missing; exit 0; }
  echo "zintora: emcc is not installed (apt-get install emscripten)" >&2
  exit 1
fi
key="em$EMVER"
for l in "${LIBS[@]}"; do key="$key-$l${VER[$l]}"; done
SYSROOT=$WEB/sysroot-$key
CACHED=${CACHE:+$CACHE/web-sysroot-$key}

# The cached copy is whole when every file it lists matches its checksum.
cache_sound() {
  [ -n "$CACHED" ] && [ -f "$CACHED/.complete" ] && [ -f "$CACHED.sha256" ] &&
    (cd "$CACHED" && sha256sum --check --quiet --strict "$CACHED.sha256") >/dev/null 2>&1
}
if [ $state_only -eq 1 ]; then
  if [ -f "$SYSROOT/.complete" ]; then echo built
  elif cache_sound; then echo cached
  else echo missing; fi
  exit 0
fi
# Into the cache under a temporary name first, so a copy cut short is never taken for a whole one.
keep_in_cache() {
  [ -n "$CACHED" ] || return 0
  if mkdir -p "$CACHE" && rm -rf "$CACHED.tmp" && cp -a "$SYSROOT" "$CACHED.tmp" &&
      (cd "$CACHED.tmp" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$CACHED.sha256.tmp" &&
      rm -rf "$CACHED" && mv "$CACHED.tmp" "$CACHED" && mv "$CACHED.sha256.tmp" "$CACHED.sha256"; then
    echo "zintora: web libraries kept in the cache ($CACHED) for later builds on this machine" >&2
  else
    echo "zintora: warning: the web libraries could not be kept in the cache $CACHE" >&2
    rm -rf "$CACHED.tmp" "$CACHED.sha256.tmp"
  fi
}
if [ -f "$SYSROOT/.complete" ]; then
  # Built before there was a cache, or the cache was cleared.
  [ -n "$CACHED" ] && [ ! -f "$CACHED.sha256" ] && keep_in_cache
  echo "$SYSROOT"
  exit 0
fi
if [ -n "$CACHED" ] && [ -d "$CACHED" ]; then
  if cache_sound; then
    rm -rf "$SYSROOT" "$SYSROOT.tmp"
    cp -a "$CACHED" "$SYSROOT.tmp"
    mv "$SYSROOT.tmp" "$SYSROOT"
    echo "zintora: web libraries copied from the cache ($CACHED)" >&2
    echo "$SYSROOT"
    exit 0
  fi
  echo "zintora: the cached web libraries in $CACHED do not match their checksums; building them again" >&2
  rm -rf "$CACHED" "$CACHED.sha256"
fi
SRC=$WEB/sources WORK=$WEB/sysroot-work LOG=$WEB/sysroot.log
mkdir -p "$SRC" "$WORK" "$SYSROOT"
: >"$LOG"

step=0 total=$((${#LIBS[@]} + 1))
progress() {  # what
  step=$((step + 1))
  if [ -t 2 ]; then printf '\r\033[Kzintora: web libraries, step %d of %d: %s' "$step" "$total" "$1" >&2
  else echo "zintora: web libraries, step $step of $total: $1" >&2; fi
}
fail() {
  [ -t 2 ] && echo >&2
  echo "zintora: building the web libraries failed ($1). The last lines of $LOG:" >&2
  tail -n 25 "$LOG" >&2
  exit 1
}
run() { "$@" >>"$LOG" 2>&1 || fail "$*"; }

# Source packages through a sources list of our own, so the system's apt set-up is left alone.
progress "source packages"
APT=(-o "Dir::Etc::SourceList=$SRC/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o "Dir::State::Lists=$SRC/apt/lists" -o "Dir::Cache=$SRC/apt/cache" -o Debug::NoLocking=1)
need_download=0
for l in "${LIBS[@]}"; do
  compgen -G "$SRC/${PKG[$l]}_${VER[$l]}*.orig.tar.*" >/dev/null || need_download=1
done
if [ $need_download -eq 1 ]; then
  mkdir -p "$SRC/apt/lists/partial" "$SRC/apt/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$SRC/apt/sources.list"
  run apt-get "${APT[@]}" update
  pkgs=()
  for l in "${LIBS[@]}"; do pkgs+=("${PKG[$l]}"); done
  (cd "$SRC" && apt-get "${APT[@]}" source --download-only "${pkgs[@]}") >>"$LOG" 2>&1 || fail "apt-get source"
fi
for l in "${LIBS[@]}"; do
  tarball=$(compgen -G "$SRC/${PKG[$l]}_${VER[$l]}*.orig.tar.*" | head -1) ||
    fail "no source of ${PKG[$l]} ${VER[$l]} (bookworm carries another version?)"
  if [ ! -d "$SRC/$l" ]; then
    mkdir -p "$SRC/$l.tmp"
    run tar -xf "$tarball" -C "$SRC/$l.tmp" --strip-components=1
    mv "$SRC/$l.tmp" "$SRC/$l"
  fi
done

# Each library finds the ones before it in our sysroot; the toolchain file otherwise looks only in
# emscripten's own.
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$SYSROOT"
    "-DCMAKE_FIND_ROOT_PATH=$SYSROOT" "-DCMAKE_PREFIX_PATH=$SYSROOT" -DBUILD_SHARED_LIBS=OFF)
cmake_lib() {  # name flags...
  local l=$1
  shift
  [ -f "$SYSROOT/.done-$l" ] && return 0
  rm -rf "$WORK/$l"
  run emcmake cmake -S "$SRC/$l" -B "$WORK/$l" "${CM[@]}" "$@"
  run cmake --build "$WORK/$l" -j"$JOBS"
  run cmake --install "$WORK/$l"
  touch "$SYSROOT/.done-$l"
}
progress "SDL2 ${VER[sdl2]}"
cmake_lib sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
progress "FreeType ${VER[freetype]}"
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
progress "HarfBuzz ${VER[harfbuzz]}"
cmake_lib harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_TESTS=OFF
progress "SDL2_ttf ${VER[ttf]}"
cmake_lib ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
# Pictures through SDL_image's built-in decoders (PNG and JPEG, SVG, PNG saving): no libpng or zlib.
progress "SDL2_image ${VER[image]}"
cmake_lib image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# ICU cross-builds with tools from a host build of the same source. Its data is one archive file
# the game loads at start, cut down to what the game uses (line breaking), not the full 31 MB.
progress "ICU ${VER[icu]}"
if [ ! -f "$SYSROOT/.done-icu" ]; then
  host=$WORK/icu-host cross=$WORK/icu-wasm
  if [ ! -f "$host/.built" ]; then
    rm -rf "$host" && mkdir -p "$host"
    (cd "$host" && "$SRC/icu/source/runConfigureICU" Linux --disable-tests --disable-samples) >>"$LOG" 2>&1 ||
      fail "ICU host configure"
    run make -C "$host" -j"$JOBS"
    touch "$host/.built"
  fi
  rm -rf "$cross" && mkdir -p "$cross"
  (cd "$cross" && emconfigure "$SRC/icu/source/configure" --host=i686-pc-linux-gnu --with-cross-build="$host" \
     --enable-static --disable-shared --disable-tools --disable-tests --disable-samples --disable-extras \
     --disable-icuio --disable-layoutex --with-data-packaging=archive --prefix="$SYSROOT") >>"$LOG" 2>&1 ||
    fail "ICU cross configure"
  run emmake make -C "$cross" -j"$JOBS"
  run emmake make -C "$cross" install
  touch "$SYSROOT/.done-icu"
fi
if [ ! -f "$SYSROOT/.done-icudata" ]; then
  host=$WORK/icu-host
  dat=$(find "$SYSROOT/share/icu" -name 'icudt*.dat' | head -1)
  [ -n "$dat" ] || fail "no ICU data file"
  # The source package carries the data prebuilt, not its sources, so the filter is applied to
  # the package: only what the items of tools/web/icu-data.txt match is kept.
  icupkg() { LD_LIBRARY_PATH=$host/lib "$host/bin/icupkg" "$@"; }
  icupkg -l "$dat" >"$WORK/icu-items.txt" 2>>"$LOG" || fail "icupkg -l"
  grep -vE -f <(grep -vE '^(#|$)' "$ROOT/tools/web/icu-data.txt") "$WORK/icu-items.txt" >"$WORK/icu-drop.txt" || true
  # Thai and Burmese word dictionaries go too; the game's languages do not need them.
  run icupkg --ignore-deps -r "$WORK/icu-drop.txt" "$dat" "$WORK/icu-filtered.dat"
  mv "$WORK/icu-filtered.dat" "$dat"
  touch "$SYSROOT/.done-icudata"
fi

touch "$SYSROOT/.complete"
[ -t 2 ] && echo >&2
echo "zintora: web libraries ready in $SYSROOT" >&2
keep_in_cache
echo "$SYSROOT"
