#!/usr/bin/env bash
# Builds the browser site (scripts/web.sh) and tests it in Debian's Chromium, headless, against
# this machine's own build of the game (its frames after the same keys); then prints the site's
# size, the time to its first frame and the page engine's speed against this machine's.
# Uses build/ (or $TAVRIN_NATIVE_BUILD) for the desktop program, building what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/deps.sh
for p in chromium nodejs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
    [ "$(id -u)" -eq 0 ] || { echo "web_test: $p is missing" >&2; exit 1; }
    flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive flock /tmp/apt.lock apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "$p"
done
bash scripts/web.sh
# playwright-core comes from the npm registry; Node's own npm (the nodejs package of some
# archives has it) or Debian's.
if ! command -v npm >/dev/null; then
    echo "web_test: skipped: npm is not installed (apt-get install npm)" >&2
    exit 0
fi

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
native=${TAVRIN_NATIVE_BUILD:-build}
[ -f "$native/build.ninja" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j "$jobs" --target tavrin-chess tavrin-uci >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

work=$(mktemp -d /tmp/tavrin-web-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The desktop's frames at the start and after each of the keys the page is given too.
read -ra keys < <(node tests/web/web_test.js --desktop-keys)
bash tests/web/desktop_frames.sh "$native/bin/tavrin-chess" "$work/frames" "${keys[@]}"
site=$(pwd)/build-web
(cd tests/web && node web_test.js "$site" "$work/frames" promotion-position.bin) | tee "$work/result.txt"

native_nps=$("$native/bin/tavrin-uci" bench | sed -n 's/^Nodes\/second: //p')
size=$(du -sb "$site" | cut -f1)
gzipped=0
while IFS= read -r f; do gzipped=$((gzipped + $(gzip -9c "$f" | wc -c))); done < <(find "$site" -type f)
echo "web: site $((size / 1024)) KiB ($((gzipped / 1024)) KiB gzipped, file by file);" \
    "$(sed -n 's/^figures: //p' "$work/result.txt"); native bench $native_nps nodes/s; $(( $(date +%s) - start )) s"
