#!/usr/bin/env bash
# Builds the Debian package of a build and checks it: the files of the install rules under
# /usr, the project's version, dependencies read from the shared libraries, no maintainer
# scripts, and no error from lintian.
#   check_package.sh <build folder> <project version>
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
package=$(ls "$work"/*.deb)
[ "$(basename "$package")" = "tavrin-chess_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package name $(basename "$package")"

contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for file in ./usr/bin/tavrin-chess ./usr/bin/tavrin-uci ./usr/share/applications/org.tavrin.Chess.desktop \
    ./usr/share/metainfo/org.tavrin.Chess.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/org.tavrin.Chess.png \
    ./usr/share/man/man6/tavrin-chess.6.gz ./usr/share/man/man6/tavrin-uci.6.gz ./usr/share/doc/tavrin-chess/copyright; do
    grep -qx -- "$file" <<<"$contents" || fail "the package lacks $file"
done
if grep -v '^\./usr/' <<<"$contents" | grep -vqx '\./'; then fail "files outside /usr: $(grep -v '^\./usr/' <<<"$contents")"; fi

info=$(dpkg-deb -I "$package")
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$package" Version)"
depends=$(dpkg-deb -f "$package" Depends)
for needed in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core fonts-dejavu-extra; do
    sed 's/, /\n/g; s/ ([^)]*)//g' <<<"$depends" | grep -qxF -- "$needed" || fail "Depends lacks $needed: $depends"
done
if grep -qE '^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(preinst|postinst|prerm|postrm|config)' <<<"$info"; then
    fail "maintainer scripts: $info"
fi
lintian --fail-on error "$package" 2>/dev/null || fail "lintian reports errors"
echo "package $(basename "$package"): contents, version, dependencies and lintian ok"
echo "Depends: $depends"
