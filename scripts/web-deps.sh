#!/usr/bin/env bash
# The C libraries of the browser build, compiled with emscripten from Debian's source
# packages at fixed versions, once per build folder:
#   scripts/web-deps.sh BUILD_DIR [JOBS]   ->  BUILD_DIR/deps/prefix/{include,lib}
# The sources come through a deb-src list of our own under BUILD_DIR/deps/apt, so the
# system's own apt sources stay as they are. A stamp file names the versions built; a
# change of version here builds them again.
set -euo pipefail
build=$(realpath -m "${1:?usage: web-deps.sh BUILD_DIR [JOBS]}")
jobs=${2:-2}
deps="$build/deps"
prefix="$deps/prefix"
versions=(
    "zlib=1:1.2.13.dfsg-1"
    "libpng1.6=1.6.39-2+deb12u6"
    "freetype=2.12.1+dfsg-5+deb12u4"
    "libsdl2=2.26.5+dfsg-1"
    "opus=1.3.1-3"
)
stamp="$prefix/versions"
if [[ -f "$stamp" && "$(cat "$stamp")" == "${versions[*]}" ]]; then
    exit 0
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
rm -rf "$deps"
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src" "$prefix"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$deps/apt/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
apt=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o Debug::NoLocking=1
     -o APT::Sandbox::User=root)
echo "web-deps: fetching ${versions[*]}"
apt-get "${apt[@]}" -qq update
(cd "$deps/src" && apt-get "${apt[@]}" -qq source "${versions[@]}" >"$deps/source.log" 2>&1) || {
    cat "$deps/source.log" >&2
    echo "web-deps: cannot fetch the sources above (is the version still in Debian?)" >&2
    exit 1
}
src() { find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }
log="$deps/build.log"
echo "web-deps: building with emscripten (log: $log)"
step() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "web-deps: failed: $*" >&2; exit 1; }; }

# zlib's own CMake file insists on a shared library; its configure script builds libz.a.
zdir=$(src zlib)
(cd "$zdir" && step emconfigure ./configure --static --prefix="$prefix" &&
     step emmake make -j"$jobs" libz.a && step emmake make install)
cmake_lib() {
    local name=$1 dir=$2
    shift 2
    step emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    step cmake --build "$deps/build/$name" -j "$jobs"
    step cmake --install "$deps/build/$name"
}
cmake_lib png "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# With zlib from above: its own copy inside would clash with it at link time.
cmake_lib freetype "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# No threads in the page: SDL's audio runs in the browser's own callback.
cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# Opus decodes the pack's voices and music; the fixed-point build is not needed, floats are
# what the mixer takes.
odir=$(src opus)
# (Its CMake file needs files the release leaves out; its configure script wants a host it
# knows to see that it cross-compiles: any will do, emcc is the compiler.)
(cd "$odir" && step emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" \
     --disable-shared --enable-static --disable-doc --disable-extra-programs --disable-intrinsics \
     --disable-rtcd --disable-stack-protector &&
     step emmake make -j"$jobs" && step emmake make install)
# nlohmann-json is headers only: the machine's copy (Debian's nlohmann-json3-dev), alone.
cp -r /usr/include/nlohmann "$prefix/include/"
rm -rf "$deps/build" "$deps/apt/cache"
echo "${versions[*]}" >"$stamp"
