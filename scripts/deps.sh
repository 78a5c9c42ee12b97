#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need (as root), or says which
# ones are missing (as another user). With --package: only those that building the Debian
# packages needs (scripts/package.sh), without the test tools and libraries.
set -euo pipefail

package_build=(
    cmake ninja-build g++ pkg-config git
    libsdl2-dev libsdl2-ttf-dev libstb-dev
    dpkg-dev file
)
packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev libfreetype-dev libstb-dev fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth x11-utils xdotool imagemagick
    stockfish nodejs
    xboard polyglot fairymax
    dpkg-dev file man-db desktop-file-utils appstream lintian devscripts git openbox
    clang libclang-rt-14-dev clang-format python3
)

if [ "${1:-}" = "--package" ]; then
    packages=("${package_build[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
else
    echo "These Debian packages are missing; install them with:" >&2
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
