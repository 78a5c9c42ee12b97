#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavrin Chess.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_RELEASE=ON >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/tavrin-chess ]; then
    exec build/bin/tavrin-chess "$@"
fi
exec build/bin/tavrin-uci "$@"
