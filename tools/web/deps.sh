#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, SDL2_image with its stb backend, FreeType, SDL2_ttf, libcrypto)
# with emcc from Debian's source packages, once, into a folder keyed by their versions and this recipe.
# Prints that folder (the prefix the web preset reads) on its last line.
# Emscripten's own ports download at build time and cannot be used here.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${TILELOOP_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # emcc's JS optimizer needs acorn from there

# The same versions as the desktop's -dev packages (tools/deps.sh installs them), so both builds run one code.
sources=(libsdl2:libsdl2-dev libsdl2-image:libsdl2-image-dev freetype:libfreetype-dev
  libsdl2-ttf:libsdl2-ttf-dev openssl:libssl-dev)
declare -A version
for entry in "${sources[@]}"; do
  version[${entry%%:*}]=$(dpkg-query -W -f='${source:Version}' "${entry#*:}")
done
emcc_version=$(emcc -dumpversion)
key=$( { for s in "${!version[@]}"; do echo "$s ${version[$s]}"; done | sort; echo "emcc $emcc_version";
  cat "$0" "$root/tools/web/sdl2-checks.cmake"; } | sha256sum | cut -c1-16)
cache=${TILELOOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tileloop-web}
prefix=$cache/$key
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
started=$(date +%s)
log() { echo "web deps: $*" >&2; }

# Source packages: a deb-src entry only while fetching, one package per call (one missing file fails a
# whole multi-package call). openssl's newest security version may have no .dsc on the archive: then take
# the newest version the index lists that downloads.
fetch_sources() {
  local list=/etc/apt/sources.list.d/tileloop-web-src.sources
  if [ "$(id -u)" -ne 0 ]; then
    echo "Fetching the web build's sources needs a deb-src entry: run as root (sudo $0)." >&2
    exit 1
  fi
  # The machine's Debian entries, as deb-src: from its deb822 file, else from the one-line sources.list.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' > "$list"
  else
    list=/etc/apt/sources.list.d/tileloop-web-src.list
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list > "$list"
  fi
  trap 'rm -f '"$list"'; apt-get update -qq || true' EXIT
  apt-get update -qq
  cd "$work/src"
  for s in "${!version[@]}"; do
    if ! apt-get source -qq --download-only "$s=${version[$s]}" >/dev/null 2>&1; then
      local got=""
      for v in $(apt-cache showsrc "$s" | sed -n 's/^Version: //p' | sort -rV); do
        if apt-get source -qq --download-only "$s=$v" >/dev/null 2>&1; then got=$v; break; fi
      done
      [ -n "$got" ] || { echo "web deps: no source of $s downloads" >&2; exit 1; }
      log "$s ${version[$s]} has no source on the archive: took $got"
      version[$s]=$got
    fi
    dpkg-source -x --no-check "${s}_${version[$s]#*:}.dsc" "$s" >/dev/null
  done
  rm -f "$list"
  trap - EXIT
  apt-get update -qq || true
}
log "fetching sources into $work/src"
fetch_sources

cmake_lib() {  # name, extra cmake arguments...
  local name=$1; shift
  log "building $name"
  emcmake cmake -S "$work/src/$name" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build/$name" >>"$work/$name.log" 2>&1
}

# SDL2's CMake build, handed its checks' results (each check is a second of emcc): its autotools
# configure would run about 300 of them one at a time.
cmake_lib libsdl2 -C "$root/tools/web/sdl2-checks.cmake" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF

# libcrypto only: the stores' MD5, Base64 and AES-GCM; no threads, sockets, engines or assembly.
log "building libcrypto"
(
  cd "$work/src/openssl"
  # Plain CC/AR: under emconfigure, Configure would prefix the compiler's name ("ememcc").
  CROSS_COMPILE="" CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
    no-dso no-engine no-afalgeng no-async no-sock no-tests no-ui-console no-secure-memory >"$work/openssl.log" 2>&1
  make -j "$jobs" build_generated libcrypto.a >>"$work/openssl.log" 2>&1
) || { tail -30 "$work/openssl.log" >&2; exit 1; }
mkdir -p "$prefix/include" "$prefix/lib"
cp -r "$work/src/openssl/include/openssl" "$prefix/include/"
cp "$work/src/openssl/libcrypto.a" "$prefix/lib/"

for s in "${!version[@]}"; do echo "$s ${version[$s]}"; done | sort > "$prefix/versions"
rm -rf "$work"
touch "$prefix/.done"
log "built in $(( $(date +%s) - started )) s"
echo "$prefix"
