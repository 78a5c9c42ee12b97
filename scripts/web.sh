#!/usr/bin/env bash
# Builds the game for web browsers: a static site in build-web/ (index.html, the program as
# JavaScript and WebAssembly, the fonts, the icons, a web app manifest and a service worker,
# plus bench.html, the engine's own page). Installs what it needs (as root).
#   scripts/web.sh                 build
#   scripts/web.sh --serve [PORT]  build, then serve build-web/ on http://localhost:PORT/ (8000)
# The objects are built in build-wasm/; the libraries by scripts/thirdparty.sh web.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=""
case ${1:-} in
    "") ;;
    --serve) serve=${2:-8000} ;;
    *) echo "usage: scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
esac
[[ -z $serve || $serve =~ ^[0-9]{1,5}$ ]] || { echo "web.sh: the port is a number" >&2; exit 2; }

packages=(emscripten node-acorn cmake ninja-build g++ libstb-dev fonts-dejavu-core fonts-dejavu-extra python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] || { echo "web.sh: missing packages: ${missing[*]}" >&2; exit 1; }
    flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "${missing[@]}"
fi

bash scripts/thirdparty.sh web
libs=${TAVRIN_THIRDPARTY_CACHE:-/var/cache/tavrin-thirdparty}/web
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
# Emscripten's JavaScript optimiser needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$libs" \
    -DCMAKE_FIND_ROOT_PATH="$libs" -DSDL2_DIR="$libs/lib/cmake/SDL2" -DSDL2_ttf_DIR="$libs/lib/cmake/SDL2_ttf" \
    >/dev/null
cmake --build build-wasm -j "$jobs" --target tavrin-chess tavrin-uci

site=build-web
rm -rf "$site" && mkdir -p "$site/fonts" "$site/icons"
for program in tavrin-chess tavrin-uci; do
    cp "build-wasm/bin/$program.js" "build-wasm/bin/$program.wasm" "build-wasm/bin/$program.worker.js" "$site/"
done
cp web/index.html web/tavrin.js web/bench.html web/bench.js web/manifest.webmanifest "$site/"
for font in DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique DejaVuSans-ExtraLight; do
    cp "/usr/share/fonts/truetype/dejavu/$font.ttf" "$site/fonts/"
done
# The icons: exact enlargements of the program's icon resource.
mkdir -p build-wasm/host
[ build-wasm/host/export_icon -nt resources/tools/export_icon.cpp ] ||
    g++ -O1 -w -isystem /usr/include/stb resources/tools/export_icon.cpp -o build-wasm/host/export_icon
build-wasm/host/export_icon resources/bitmaps/icon101-knight.bmp "$site/icons" 32 192 512

# The service worker keeps every file of the site; its version changes with any of them, so a
# browser that saw the site before takes the new files.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | sort)
version=$(cd "$site" && cat $files | cat - ../web/sw.js | sha256sum | cut -c1-16)
list=$(printf "'./', "; for f in $files; do printf "'%s', " "$f"; done)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%, }|" web/sw.js >"$site/sw.js"

size=$(du -sb "$site" | cut -f1)
echo "web: $site/ built ($((size / 1024)) KiB, version $version)"
if [ -n "$serve" ]; then
    echo "web: serving on http://localhost:$serve/ (Ctrl+C ends)"
    exec python3 -m http.server "$serve" --bind 127.0.0.1 --directory "$site"
fi
