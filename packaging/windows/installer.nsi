; The Windows installer of Tavrin Chess (Debian's makensis):
;   makensis -DVERSION=<version> -DFILES=<folder with the programs and fonts> -DOUTFILE=<setup.exe> installer.nsi
; Installs both programs and the fonts under Program Files, a Start-menu entry and an entry in the
; list of installed programs. The uninstaller removes exactly what was installed; the player's
; saved game (in the registry) and game record (in the application data folder) stay.
; A 64-bit installer: it runs where the programs run, without Windows' 32-bit layer.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Tavrin Chess ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavrin Chess"
RequestExecutionLevel admin
ShowInstDetails show
Icon "${FILES}\..\tavrin-chess.ico"
UninstallIcon "${FILES}\..\tavrin-chess.ico"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Tavrin Chess"
VIAddVersionKey "FileDescription" "Tavrin Chess installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Tavrin Chess developers"
VIAddVersionKey "LegalCopyright" "Tavrin Chess developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavrinChess"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tavrin Chess"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${FILES}\tavrin-chess.exe"
  File "${FILES}\tavrin-uci.exe"
  File "${FILES}\README.txt"
  SetOutPath "$INSTDIR\fonts"
  File "${FILES}\fonts\DejaVuSans.ttf"
  File "${FILES}\fonts\DejaVuSans-Bold.ttf"
  File "${FILES}\fonts\DejaVuSans-Oblique.ttf"
  File "${FILES}\fonts\DejaVuSans-BoldOblique.ttf"
  File "${FILES}\fonts\DejaVuSans-ExtraLight.ttf"
  File "${FILES}\fonts\LICENSE.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Tavrin Chess"
  CreateShortCut "$SMPROGRAMS\Tavrin Chess\Tavrin Chess.lnk" "$INSTDIR\tavrin-chess.exe" "" "$INSTDIR\tavrin-chess.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tavrin Chess"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tavrin Chess developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavrin-chess.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "$SMPROGRAMS\Tavrin Chess\Tavrin Chess.lnk"
  RMDir "$SMPROGRAMS\Tavrin Chess"
  Delete "$INSTDIR\fonts\DejaVuSans.ttf"
  Delete "$INSTDIR\fonts\DejaVuSans-Bold.ttf"
  Delete "$INSTDIR\fonts\DejaVuSans-Oblique.ttf"
  Delete "$INSTDIR\fonts\DejaVuSans-BoldOblique.ttf"
  Delete "$INSTDIR\fonts\DejaVuSans-ExtraLight.ttf"
  Delete "$INSTDIR\fonts\LICENSE.txt"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\tavrin-chess.exe"
  Delete "$INSTDIR\tavrin-uci.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
