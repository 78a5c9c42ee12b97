#!/usr/bin/env bash
# Builds the third-party libraries the game needs (SDL2, SDL2_ttf, FreeType and HarfBuzz; for the
# Windows tests also GoogleTest and stb's headers) for a target that Debian has no packages for,
# from Debian's own source packages:
#   scripts/thirdparty.sh TARGET         TARGET = windows | web
# The sources are fetched once (a deb-src entry for the archive of the machine's own
# debian.sources, then apt-get source) into CACHE/src; each target's static libraries, headers,
# CMake and pkg-config files go to CACHE/TARGET/. Both are reused by the next run.
# A target is built again when its build steps or the fetched versions change.
# CACHE is $TAVRIN_THIRDPARTY_CACHE, or /var/cache/tavrin-thirdparty. Runs as root (it installs
# what it needs); two runs at once wait for each other.
set -euo pipefail
target=${1:-}
case $target in
    windows | web) ;;
    *) echo "usage: scripts/thirdparty.sh windows|web" >&2; exit 2 ;;
esac
cache=${TAVRIN_THIRDPARTY_CACHE:-/var/cache/tavrin-thirdparty}
src=$cache/src
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
# Debian's source packages; CACHE/src/fetched names the folder each was unpacked into.
source_packages=(libsdl2 libsdl2-ttf freetype harfbuzz)

# apt is shared with other scripts: every apt step holds /tmp/apt.lock, and waits for dpkg's lock.
apt() { flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 "$@"; }

install_packages() {  # install_packages PACKAGE...
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "thirdparty: missing packages: ${missing[*]} (as root: apt-get install --no-install-recommends" \
            "${missing[*]})" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt install -y -q --no-install-recommends "${missing[@]}"
}

# The deb-src entry: the same archives, suites and components as the machine's binary packages.
debsrc_entry() {
    local list=/etc/apt/sources.list.d/debian.sources own=/etc/apt/sources.list.d/tavrin-deb-src.sources
    [ -f "$own" ] && return 0
    [ -f "$list" ] || { echo "thirdparty: no $list to take the source archive from" >&2; exit 1; }
    [ "$(id -u)" -eq 0 ] || { echo "thirdparty: needs a deb-src entry like $list's (as root)" >&2; exit 1; }
    sed 's/^Types:.*/Types: deb-src/' "$list" >"$own.new" && mv "$own.new" "$own"
    apt update -q
}

source_dir() {  # source_dir PACKAGE: the unpacked folder of a fetched source package
    local d
    d=$(sed -n "s/^$1 //p" "$src/fetched")
    [ -n "$d" ] && [ -d "$src/$d" ] || { echo "thirdparty: $1 is not fetched in $src" >&2; exit 1; }
    echo "$src/$d"
}

fetch() {  # every source package not yet in CACHE/src, each unpacked once
    local p d missing=()
    mkdir -p "$src"
    touch "$src/fetched"
    for p in "${source_packages[@]}"; do
        grep -q "^$p " "$src/fetched" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    install_packages dpkg-dev
    debsrc_entry
    rm -rf "$src/new" && mkdir -p "$src/new"
    # apt-get source runs dpkg-source, which applies Debian's patches.
    (cd "$src/new" && apt-get source -q "${missing[@]}" >fetch.log 2>&1) ||
        { cat "$src/new/fetch.log" >&2; echo "thirdparty: apt-get source failed" >&2; exit 1; }
    for p in "${missing[@]}"; do
        d=$(cd "$src/new" && ls "$p"_*.dsc | head -1 | sed 's/_\([^-]*\).*/-\1/')
        [ -n "$d" ] && [ -d "$src/new/$d" ] || { echo "thirdparty: cannot find $p's unpacked folder" >&2; exit 1; }
        rm -rf "${src:?}/$d" && mv "$src/new/$d" "$src/$d"
        echo "$p $d" >>"$src/fetched"
    done
    rm -rf "$src/new"
}

logged() {  # logged LOG COMMAND...: the command's output into LOG, shown in part when it fails
    "${@:2}" >>"$1" 2>&1 || { tail -30 "$1" >&2; echo "thirdparty: failed: ${*:2} (log: $1)" >&2; exit 1; }
}

# ---- Windows: 64-bit static libraries built with MinGW-w64 (the posix-thread compilers) -------
build_windows() {
    local out=$cache/windows work=$cache/windows-build root
    root=$(cd "$(dirname "$0")/.." && pwd)
    local stamp
    stamp=$( (declare -f build_windows; cat "$root/cmake/mingw-w64.cmake" "$src/fetched") | sha256sum)
    [ "$(cat "$out/done" 2>/dev/null)" = "$stamp" ] && return 0
    install_packages mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build pkg-config \
        googletest libstb-dev
    rm -rf "$out" "$work" && mkdir -p "$out" "$work"
    local cm=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$out" -DBUILD_SHARED_LIBS=OFF)

    # FreeType with nothing optional: the game draws TrueType faces only.
    logged "$work/freetype.log" cmake -S "$(source_dir freetype)" -B "$work/freetype" "${cm[@]}" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    logged "$work/freetype.log" cmake --build "$work/freetype" -j "$jobs" --target install

    logged "$work/sdl2.log" cmake -S "$(source_dir libsdl2)" -B "$work/sdl2" "${cm[@]}" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    logged "$work/sdl2.log" cmake --build "$work/sdl2" -j "$jobs" --target install

    # HarfBuzz places the glyphs (kerning included) as Debian's SDL2_ttf does on Linux.
    logged "$work/harfbuzz.log" cmake -S "$(source_dir harfbuzz)" -B "$work/harfbuzz" "${cm[@]}" \
        -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF \
        -DHB_BUILD_UTILS=OFF
    logged "$work/harfbuzz.log" cmake --build "$work/harfbuzz" -j "$jobs" --target install

    logged "$work/sdl2-ttf.log" cmake -S "$(source_dir libsdl2-ttf)" -B "$work/sdl2-ttf" "${cm[@]}" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
    logged "$work/sdl2-ttf.log" cmake --build "$work/sdl2-ttf" -j "$jobs" --target install

    # GoogleTest for the test suites, from the sources Debian's googletest package ships.
    logged "$work/googletest.log" cmake -S /usr/src/googletest -B "$work/googletest" "${cm[@]}"
    logged "$work/googletest.log" cmake --build "$work/googletest" -j "$jobs" --target install

    # stb is header-only: its headers (Debian's libstb-dev) beside the others, found by pkg-config.
    mkdir -p "$out/include/stb" "$out/lib/pkgconfig"
    cp /usr/include/stb/*.h "$out/include/stb/"
    printf '%s\n' "prefix=$out" 'includedir=${prefix}/include/stb' 'Name: stb' 'Description: stb headers' \
        "Version: $(dpkg-query -W -f='${Version}' libstb-dev)" 'Cflags: -I${includedir}' >"$out/lib/pkgconfig/stb.pc"

    rm -rf "$work"
    echo "$stamp" >"$out/done"
}

# ---- Web: WebAssembly static libraries built with Emscripten, for threads (shared memory) -------
# The browser's text must be pixel for pixel that of Debian's own SDL2_ttf, which shapes with
# HarfBuzz: HarfBuzz is built too (its single-file form) and SDL2_ttf uses it.
build_web() {
    local out=$cache/web work=$cache/web-build flags="-pthread -O2" stamp
    install_packages emscripten node-acorn cmake ninja-build pkg-config
    stamp=$( (declare -f build_web logged; emcc --version | head -1; cat "$src/fetched") | sha256sum)
    [ "$(cat "$out/done" 2>/dev/null)" = "$stamp" ] && return 0
    export NODE_PATH=/usr/share/nodejs
    rm -rf "$out" "$work" && mkdir -p "$out/lib" "$out/include" "$work"
    local cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$out"
        -DCMAKE_FIND_ROOT_PATH="$out" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")

    logged "$work/freetype.log" emcmake cmake -S "$(source_dir freetype)" -B "$work/freetype" "${cm[@]}" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    logged "$work/freetype.log" cmake --build "$work/freetype" -j "$jobs" --target install

    local hb
    hb=$(source_dir harfbuzz)
    # shellcheck disable=SC2086 # the flags are words
    logged "$work/harfbuzz.log" em++ $flags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHAVE_PTHREAD=1 \
        -I"$out/include/freetype2" -c "$hb/src/harfbuzz.cc" -o "$work/harfbuzz.o"
    logged "$work/harfbuzz.log" emar rcs "$out/lib/libharfbuzz.a" "$work/harfbuzz.o"
    mkdir -p "$out/include/harfbuzz"
    cp "$hb"/src/hb.h "$hb"/src/hb-*.h "$out/include/harfbuzz/"

    logged "$work/sdl2.log" emcmake cmake -S "$(source_dir libsdl2)" -B "$work/sdl2" "${cm[@]}" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
    logged "$work/sdl2.log" cmake --build "$work/sdl2" -j "$jobs" --target install

    logged "$work/sdl2-ttf.log" emcmake cmake -S "$(source_dir libsdl2-ttf)" -B "$work/sdl2-ttf" "${cm[@]}" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$out/lib/cmake/SDL2" \
        -Dharfbuzz_INCLUDE_PATH="$out/include/harfbuzz" -Dharfbuzz_LIBRARY="$out/lib/libharfbuzz.a" \
        -DFREETYPE_INCLUDE_DIRS="$out/include/freetype2" -DFREETYPE_LIBRARY="$out/lib/libfreetype.a"
    logged "$work/sdl2-ttf.log" cmake --build "$work/sdl2-ttf" -j "$jobs" --target install
    # The installed package finds its HarfBuzz with this module, which its install leaves out.
    cp "$(source_dir libsdl2-ttf)/cmake/Findharfbuzz.cmake" "$out/lib/cmake/SDL2_ttf/"

    rm -rf "$work"
    echo "$stamp" >"$out/done"
}

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
fetch
"build_$target"
echo "thirdparty: $target libraries in $cache/$target"
