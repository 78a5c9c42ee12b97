#!/usr/bin/env bash
# Builds the Debian packages tavrin-chess (the game) and tavrin-uci (the engine) from this
# source: only the shipped programs and files, with the distribution's hardening flags, and
# reproducibly (the same source gives the same .deb files, wherever and whenever it is built).
#   scripts/package.sh [build folder [-DSETTING=VALUE]...]
# The build folder is build-package by default; the .deb files land there. The settings go to
# CMake (TAVRIN_MAINTAINER, TAVRIN_HOMEPAGE, TAVRIN_SCREENSHOT_URL).
# Needs the packages of `scripts/deps.sh --package` (installed when run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
shift || true
bash scripts/deps.sh --package

# Every time in the packages is the last commit's: file dates, the changelog's compression.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        { echo "package.sh: not a git clone: set SOURCE_DATE_EPOCH" >&2; exit 2; }
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC
# The packages' file modes come from the install rules, not from whoever builds them.
umask 0022

# Debian's build flags with every hardening feature (stack protector, fortify, format checks,
# read-only relocations with immediate binding, position-independent executables). They map
# this folder to "." in the debugging data, so no build path enters the programs or their
# build-ids.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# Stack clash protection (which later dpkg versions also give) and control-flow protection
# (CET) are added where the compiler has them for the target.
for flag in -fstack-clash-protection -fcf-protection=full; do
    if echo 'int main(){}' | ${CXX:-c++} -x c++ "$flag" -Werror - -o /dev/null 2>/dev/null; then
        CFLAGS+=" $flag"
        CXXFLAGS+=" $flag"
    fi
done
# The build folder, wherever it is, is "build" there (the last mapping that matches wins).
mkdir -p "$build"
CFLAGS+=" -ffile-prefix-map=$(realpath "$build")=build"
CXXFLAGS+=" -ffile-prefix-map=$(realpath "$build")=build"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF \
    -DTAVRIN_RELEASE=ON -DTAVRIN_FIXED_ADDRESS=OFF \
    -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
