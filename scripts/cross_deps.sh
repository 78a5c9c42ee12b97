#!/usr/bin/env bash
# Installs Debian's cross toolchain and the ARCH development packages the ARM builds need
# (as root; apt is shared, so every apt step holds /tmp/apt.lock).
#   cross_deps.sh ARCH     ARCH = arm64 | armhf
set -euo pipefail
arch=${1:?usage: cross_deps.sh arm64|armhf}
case $arch in arm64 | armhf) ;; *) echo "cross_deps.sh: unknown architecture '$arch'" >&2; exit 2 ;; esac

packages=(crossbuild-essential-$arch qemu-user cmake ninja-build pkg-config
    libsdl2-dev:$arch libsdl2-ttf-dev:$arch libfreetype-dev:$arch libstb-dev:$arch
    libgtest-dev:$arch libgmock-dev:$arch)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (as root: dpkg --add-architecture $arch; apt-get update;" \
        "apt-get install --no-install-recommends ${missing[*]})" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
flock /tmp/apt.lock bash -c "
    dpkg --print-foreign-architectures | grep -qx '$arch' || dpkg --add-architecture '$arch'
    apt-get update -q
    apt-get install -y -q --no-install-recommends ${missing[*]}"
