#!/usr/bin/env bash
# Checks the two Debian packages of a build: tavrin-chess (the game and its desktop files) and
# tavrin-uci (the engine and its XBoard registration), both in section games with the programs
# in /usr/games, the project's version, dependencies read from the shared libraries (the
# engine's only the C and C++ run-time), no maintainer scripts but the engine's postinst (which
# dates XBoard's registration file), and no lintian error or warning.
#   check_package.sh <build folder> <project version>            packs the build with cpack
#   check_package.sh --release <package folder> <project version>
# --release checks the .deb files scripts/package.sh made there, more strictly: no lintian tag
# at all, even pedantic or informational, and every hardening feature hardening-check knows.
set -euo pipefail
release=0
if [ "$1" = "--release" ]; then release=1; shift; fi
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ $release = 1 ]; then
    cp "$build"/*.deb "$work/"
else
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
fi
arch=$(dpkg --print-architecture)
[ "$(cd "$work" && ls ./*.deb | LC_ALL=C sort | tr '\n' ' ')" = \
    "./tavrin-chess_${version}_$arch.deb ./tavrin-uci_${version}_$arch.deb " ] ||
    fail "packages $(ls "$work")"

# Package, the files it must hold, the dependencies it must have, and those it must not.
while IFS='|' read -r name files needed unwanted allowed_scripts; do
    package=$work/${name}_${version}_$arch.deb
    contents=$(dpkg-deb -c "$package" | awk '{print $6}')
    for file in $files ./usr/share/doc/$name/copyright ./usr/share/doc/$name/changelog.gz; do
        grep -qx -- "$file" <<<"$contents" || fail "$name lacks $file"
    done
    if grep -v '^\./usr/' <<<"$contents" | grep -vqx '\./'; then fail "$name: files outside /usr"; fi
    if grep -q '^\./usr/bin/' <<<"$contents"; then fail "$name: programs in /usr/bin"; fi
    [ "$(dpkg-deb -f "$package" Package)" = "$name" ] || fail "$name: Package $(dpkg-deb -f "$package" Package)"
    [ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "$name: Version $(dpkg-deb -f "$package" Version)"
    [ "$(dpkg-deb -f "$package" Section)" = games ] || fail "$name: Section $(dpkg-deb -f "$package" Section)"
    depends=$(dpkg-deb -f "$package" Depends | sed 's/, /\n/g; s/ ([^)]*)//g')
    for lib in $needed; do grep -qxF -- "$lib" <<<"$depends" || fail "$name: Depends lacks $lib: $depends"; done
    for lib in $unwanted; do
        if grep -qE -- "^$lib" <<<"$depends"; then fail "$name: Depends on $lib: $depends"; fi
    done
    scripts=$(dpkg-deb -I "$package" | sed -nE 's/^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(preinst|postinst|prerm|postrm|config) .*/\1/p' | tr '\n' ' ')
    [ "$scripts" = "$allowed_scripts" ] || fail "$name: maintainer scripts '$scripts', wanted '$allowed_scripts'"
    echo "$name: Depends: $(dpkg-deb -f "$package" Depends); Suggests: $(dpkg-deb -f "$package" Suggests)"
done <<'PACKAGES'
tavrin-chess|./usr/games/tavrin-chess ./usr/share/applications/org.tavrin.Chess.desktop ./usr/share/metainfo/org.tavrin.Chess.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/org.tavrin.Chess.png ./usr/share/man/man6/tavrin-chess.6.gz|libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core fonts-dejavu-extra|tavrin-uci|
tavrin-uci|./usr/games/tavrin-uci ./usr/share/man/man6/tavrin-uci.6.gz ./usr/share/games/plugins/uci/tavrin-uci.eng|libc6 libstdc++6|libsdl libx libwayland libpulse libasound fonts- tavrin-chess|postinst 
PACKAGES
# Nothing but the engine's files in the engine's package, nothing of the engine in the game's.
if dpkg-deb -c "$work/tavrin-uci_${version}_$arch.deb" | grep -qE 'tavrin-chess|applications|icons|metainfo'; then
    fail "game files in tavrin-uci"
fi
if dpkg-deb -c "$work/tavrin-chess_${version}_$arch.deb" | grep -qE 'tavrin-uci|plugins'; then
    fail "engine files in tavrin-chess"
fi

if [ $release = 1 ]; then
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$work"/*.deb 2>/dev/null ||
        fail "lintian: $(lintian --pedantic --display-info "$work"/*.deb 2>/dev/null)"
    # Debian 12's start files (crti.o) carry no control-flow property, so no program linked
    # there is marked for CET, whatever it is compiled with: that one check is left out.
    mkdir "$work/root"
    for package in "$work"/*.deb; do dpkg-deb -x "$package" "$work/root"; done
    hardening-check --nocfprotection "$work"/root/usr/games/* || fail "hardening-check"
else
    lintian --fail-on error,warning "$work"/*.deb 2>/dev/null ||
        fail "lintian: $(lintian "$work"/*.deb 2>/dev/null)"
fi
echo "packages: contents, versions, dependencies and lintian ok"
