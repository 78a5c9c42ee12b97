#!/usr/bin/env bash
# Installs the build into a staging prefix and checks what a user gets: exactly the expected
# files (the programs in bin/, or in games/ under the prefix /usr), programs that run from there
# (the engine's bench with the search's signature), none that needs the build or source folder,
# and desktop entry, AppStream data and manual pages that the system's own tools accept.
#   check_install.sh <build folder> <source folder> <bench signature>
set -euo pipefail
build=$1 source=$2 signature=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null

id=org.tavrin.Chess
expected="bin/tavrin-chess
bin/tavrin-uci
share/applications/$id.desktop
share/doc/tavrin-chess/changelog.gz
share/doc/tavrin-chess/copyright
share/doc/tavrin-uci/changelog.gz
share/doc/tavrin-uci/copyright
share/games/plugins/uci/tavrin-uci.eng"
for size in 16 32 48 64 128 256; do
    expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expected+="
share/man/man6/tavrin-chess.6.gz
share/man/man6/tavrin-uci.6.gz
share/metainfo/$id.metainfo.xml"
actual=$(cd "$stage/usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "installed files differ:"$'\n'"$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual"))"

# Under the prefix /usr, as a distribution installs, the programs go to games/ instead.
DESTDIR="$stage/system" cmake --install "$build" --prefix /usr >/dev/null
system=$(cd "$stage/system/usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$system" = "$(sed 's|^bin/|games/|' <<<"$actual" | LC_ALL=C sort)" ] ||
    fail "installed under /usr:"$'\n'"$(diff <(sed 's|^bin/|games/|' <<<"$actual" | LC_ALL=C sort) <(echo "$system"))"

# XBoard's plugin file, installed as it stands in packaging/: after XBoard's own format line, the
# engine's command (its name, found on the PATH) and every variant it plays: chess.
eng=$stage/usr/share/games/plugins/uci/tavrin-uci.eng
cmp -s "$source/packaging/tavrin-uci.eng" "$eng" || fail "tavrin-uci.eng is not the file of packaging/"
[ "$(sed -n '2,$p' "$eng")" = $'tavrin-uci\nchess' ] || fail "tavrin-uci.eng: $(cat "$eng")"

# Every icon has the size its folder names.
for size in 16 32 48 64 128 256; do
    file "$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
        fail "icon ${size}x${size} is not a $size x $size PNG"
done

# The programs run from the prefix, from a folder far from the build.
cd "$stage"
bench=$("$stage/usr/bin/tavrin-uci" bench)
grep -qx "Nodes searched: $signature" <<<"$bench" || fail "installed bench: $(tail -2 <<<"$bench")"

# Nothing in the programs points into the build or source folders (the debugging data may:
# it is stripped from the package).
for program in tavrin-chess tavrin-uci; do
    objcopy --strip-debug "$stage/usr/bin/$program" "$stage/$program.stripped"
    for folder in "$(realpath "$build")" "$(realpath "$source")"; do
        if grep -qF "$folder" "$stage/$program.stripped"; then fail "$program refers to $folder"; fi
    done
done

desktop-file-validate "$stage/usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Categories=Game;BoardGame;' "$stage/usr/share/applications/$id.desktop" || fail "desktop categories"
grep -qx "StartupWMClass=$id" "$stage/usr/share/applications/$id.desktop" || fail "desktop StartupWMClass"
# The AppStream data, strictly, with and without the checks that would use the network (it
# names no address, so neither needs one). The one pedantic remark allowed is the capital in
# the id, which the desktop entry's file name and the window class share.
for net in --no-net ""; do
    # shellcheck disable=SC2086
    report=$(appstreamcli validate --pedantic $net "$stage/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
        fail "metainfo ($net): $report"
    ! grep -E '^[EWIP]:' <<<"$report" | grep -qv '^P: org.tavrin.Chess:[0-9]*: cid-contains-uppercase-letter' ||
        fail "metainfo ($net): $report"
done
grep -qx '  <project_license>GPL-3.0-or-later</project_license>' "$stage/usr/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo licence"
# The copyright file is machine-readable and grants the GPL.
head -1 "$stage/usr/share/doc/tavrin-chess/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "copyright format"
grep -qx 'License: GPL-3+' "$stage/usr/share/doc/tavrin-chess/copyright" || fail "copyright licence"

# The manual pages render without a warning and name every option of the command-line contract.
for page in tavrin-chess tavrin-uci; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$stage/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.6: $warnings"
done
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$stage/usr/share/man/man6/tavrin-chess.6.gz" 2>/dev/null)
for word in --scale= --colors=16 --fullscreen --rotate= --full-speed --help --version TAVRIN_SCALE \
    TAVRIN_COLORS TAVRIN_FULLSCREEN TAVRIN_ROTATE TAVRIN_FULL_SPEED games.pgn LastPosition "EXIT STATUS"; do
    grep -qF -- "$word" <<<"$text" || fail "tavrin-chess.6 does not mention $word"
done
echo "installed files, programs, desktop entry, metainfo and manual pages: ok"
