#!/usr/bin/env bash
# The Windows installer under Wine: run silently (/S) it installs both programs and the fonts
# under Program Files, a Start-menu entry and an entry in the list of installed programs; the
# installed game starts; the silent uninstall removes every installed file, the entry and the
# Start-menu folder, and leaves the player's saved game and game record.
#   installer.sh <setup.exe>
# Runs in an X server ($DISPLAY) with a Wine prefix ($WINEPREFIX) of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"
setup=$1
: "${DISPLAY:?needs an X server}" "${WINEPREFIX:?needs a Wine prefix of its own}"
folder="$WINEPREFIX/drive_c/Program Files/Tavrin Chess"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrin Chess"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TavrinChess'
saved='HKCU\Software\Tavrin\Chess\1.0'
fail() { echo "FAILED: $*" >&2; exit 1; }
expected=(tavrin-chess.exe tavrin-uci.exe README.txt uninstall.exe fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf
    fonts/DejaVuSans-Oblique.ttf fonts/DejaVuSans-BoldOblique.ttf fonts/DejaVuSans-ExtraLight.ttf fonts/LICENSE.txt)

# The player's data, which the uninstaller must leave.
wine reg add "$saved" /v LastPosition /t REG_BINARY /d 0102 /f >/dev/null 2>&1
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
record=$(winepath -u "$appdata\\tavrin\\games.pgn" 2>/dev/null)
mkdir -p "$(dirname "$record")" && echo '[Event "kept"]' >"$record"

wine "$setup" /S || fail "the installer ended with an error"
for f in "${expected[@]}"; do [ -f "$folder/$f" ] || fail "not installed: $f"; done
installed=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(printf '%s\n' "${expected[@]}" | sort)" ] || fail "installed files: $installed"
[ -f "$menu/Tavrin Chess.lnk" ] || fail "no Start-menu entry"
wine reg query "$entry" /v DisplayName 2>/dev/null | grep -q 'Tavrin Chess' || fail "no entry in the installed programs"
wine reg query "$entry" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' || fail "the entry has no uninstaller"
echo "installed: ${#expected[@]} files, the Start-menu entry and the installed-programs entry"

# The installed programs start: the engine answers, the game opens its window.
[ "$(wine "$folder/tavrin-uci.exe" go perft 3 2>/dev/null | tr -d '\r' | sed -n 's/^Nodes searched: //p')" = 8902 ] ||
    fail "the installed tavrin-uci.exe does not count perft 3"
wine "$folder/tavrin-chess.exe" 2>/dev/null &
game=$!
window=$(visible_window 'Tavrin Chess 1.14' 30) || true
kill -TERM $game 2>/dev/null || true
wait $game 2>/dev/null || true
[ -n "$window" ] || fail "the installed game did not open its window"
echo "the installed game starts"

# The uninstaller copies itself away and ends at once; its copy removes the files.
wine "$folder/uninstall.exe" /S || fail "the uninstaller ended with an error"
for _ in $(seq 300); do [ -e "$folder" ] || break; sleep 0.1; done
[ ! -e "$folder" ] || fail "left after the uninstall: $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu folder is left"
wine reg query "$entry" >/dev/null 2>&1 && fail "the installed-programs entry is left"
wine reg query "$saved" /v LastPosition >/dev/null 2>&1 || fail "the uninstaller removed the saved game"
[ -f "$record" ] || fail "the uninstaller removed the game record"
echo "the uninstall leaves nothing installed, and keeps the saved game and the game record"
