#!/usr/bin/env bash
# Builds the Debian packages twice from fresh clones of the last commit, in folders of
# different names and depths, some seconds apart and under another umask, and checks that the
# .deb files are identical byte for byte; then checks the packages themselves
# (tests/install/check_package.sh --release). About a minute per build on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
bash scripts/deps.sh --package
version=$(sed -n 's/^project(TavrinChess VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d /tmp/tavrin-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT

first=$work/a
second=$work/second/with/a/longer/path/tavrin-chess-source
git clone -q "$source" "$first"
git clone -q "$source" "$second"
bash "$first/scripts/package.sh" >"$work/first.log" 2>&1 || { cat "$work/first.log"; exit 1; }
sleep 2
(umask 0077 && bash "$second/scripts/package.sh" "$second/out" >"$work/second.log" 2>&1) ||
    { cat "$work/second.log"; exit 1; }

status=0
for name in tavrin-chess tavrin-uci; do
    deb=${name}_${version}_$(dpkg --print-architecture).deb
    if cmp "$first/build-package/$deb" "$second/out/$deb"; then
        echo "$deb: identical ($(sha256sum <"$first/build-package/$deb" | cut -c1-16)...)"
    else
        status=1
        echo "FAIL: $deb differs between the two builds" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope "$first/build-package/$deb" "$second/out/$deb" | head -100 >&2 || true
        fi
    fi
done
[ $status = 0 ] || exit 1
bash tests/install/check_package.sh --release "$first/build-package" "$version"
