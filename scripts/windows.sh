#!/usr/bin/env bash
# Builds Tavrin Chess for 64-bit Windows on Debian 12 with MinGW-w64 (as root: it installs what
# it needs; SDL2, SDL2_ttf, FreeType and HarfBuzz come from Debian's source packages through
# scripts/thirdparty.sh, whose cache the next run reuses). Everything goes to build-windows/:
#   bin/tavrin-chess.exe, bin/tavrin-uci.exe, bin/fonts/   the programs, to run from that folder
#   tavrin-chess-VERSION-win64-setup.exe                   the installer (NSIS)
#   tavrin-chess-VERSION-win64.zip                          the same programs, for any folder
#   cmake/                                                  the CMake build (also the test suites)
#   scripts/windows.sh [TARGET...]    TARGET: more CMake targets to build (the tests' suites)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
packages=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 nsis zip
    cmake ninja-build pkg-config imagemagick fonts-dejavu-core fonts-dejavu-extra googletest libstb-dev dpkg-dev
    xvfb xauth xdotool xxd polyglot xboard fairymax)  # the last line for scripts/windows_test.sh
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] || { echo "windows.sh: missing packages (install as root): ${missing[*]}" >&2; exit 1; }
    export DEBIAN_FRONTEND=noninteractive
    flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 update -q
    flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

cache=${TAVRIN_THIRDPARTY_CACHE:-/var/cache/tavrin-thirdparty}
bash scripts/thirdparty.sh windows
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
out=build-windows
version=$(sed -n 's/^project(TavrinChess VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "windows.sh: no version in CMakeLists.txt" >&2; exit 1; }

cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$cache/windows" >/dev/null
cmake --build "$out/cmake" -j "$jobs" --target tavrin-chess tavrin-uci "$@"

# The programs, the faces and a short text, as the zip and the installer hold them.
rm -rf "$out/bin" && mkdir -p "$out/bin/fonts"
cp "$out/cmake/bin/tavrin-chess.exe" "$out/cmake/bin/tavrin-uci.exe" "$out/bin/"
cp "$out/cmake/bin/fonts/"* "$out/bin/fonts/"
cp "$out/cmake/windows/tavrin-chess.ico" "$out/"
sed "s/@VERSION@/$version/" packaging/windows/README.txt | sed 's/$/\r/' >"$out/bin/README.txt"

setup=$out/tavrin-chess-$version-win64-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$root/$out/bin" -DOUTFILE="$root/$setup" packaging/windows/installer.nsi

zip=tavrin-chess-$version-win64
rm -rf "$out/$zip" "$out/$zip.zip"
cp -r "$out/bin" "$out/$zip"
(cd "$out" && TZ=UTC zip -qrX "$zip.zip" "$zip")
rm -rf "$out/$zip"
echo "windows.sh: $out/bin/tavrin-chess.exe, $out/bin/tavrin-uci.exe, $setup, $out/$zip.zip"
