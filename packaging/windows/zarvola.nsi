; Zarvola's installer: a per-user install that needs no administrator rights.
; makensis -INPUTCHARSET UTF8 -DSOURCE_DIR=<folder with zarvola.exe and doku/> -DLICENSE_FILE=<LICENSE>
;          -DICON_FILE=<zarvola.ico> -DOUTFILE=<setup.exe> [-DVERSION=x.y] zarvola.nsi

; The game is a 64-bit program, so the installer is one too: it then runs wherever the game can.
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef SOURCE_DIR
  !error "SOURCE_DIR must name the folder holding zarvola.exe and doku/"
!endif
!ifndef LICENSE_FILE
  !error "LICENSE_FILE must name the licence text"
!endif
!ifndef ICON_FILE
  !error "ICON_FILE must name the game's .ico"
!endif
!ifndef OUTFILE
  !define OUTFILE "zarvola-setup.exe"
!endif
!ifndef VERSION
  !define VERSION "0.0"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvola"

Name "Zarvola"
OutFile "${OUTFILE}"
; Everything goes under the player's own profile, so the record file in doku/ stays writable.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Zarvola"
InstallDirRegKey HKCU "Software\Zarvola" "InstallDir"
BrandingText "Zarvola ${VERSION}"

!include "MUI2.nsh"

!define MUI_ABORTWARNING
; The game's own icon on the installer and the uninstaller.
!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zarvola.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The player's record and settings are kept: the last page says so, and where they are.
!define MUI_FINISHPAGE_TEXT "$(KEPT_FILES)"
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Turkish"

; Written as the page shows them: one line per sentence or path.
LangString KEPT_FILES ${LANG_ENGLISH} "Zarvola has been removed from your computer.$\r$\n\
Your own files were kept, so that a later install finds them:$\r$\n$\r$\n\
your high score, if you have one:$\r$\n$INSTDIR\doku\skor.ytl$\r$\n$\r$\n\
your settings, if you changed any:$\r$\n$APPDATA\Zarvola\settings.ini$\r$\n$\r$\n\
Delete them yourself if you want them gone."
LangString KEPT_FILES ${LANG_TURKISH} "Zarvola bilgisayarınızdan kaldırıldı.$\r$\n\
Kendi dosyalarınız, sonraki bir kurulum bulsun diye silinmedi:$\r$\n$\r$\n\
rekorunuz, varsa:$\r$\n$INSTDIR\doku\skor.ytl$\r$\n$\r$\n\
ayarlarınız, değiştirdiyseniz:$\r$\n$APPDATA\Zarvola\settings.ini$\r$\n$\r$\n\
İstemiyorsanız bunları kendiniz silin."

Section "Zarvola"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SOURCE_DIR}/zarvola.exe"
  File "/oname=LICENSE.txt" "${LICENSE_FILE}"
  ; The assets. A record already there is the player's and is kept: only a missing one is written.
  File /r /x skor.ytl "${SOURCE_DIR}/doku"
  !if /FileExists "${SOURCE_DIR}/doku/skor.ytl"
    SetOverwrite off
    SetOutPath "$INSTDIR\doku"
    File "${SOURCE_DIR}/doku/skor.ytl"
    SetOverwrite on
  !endif

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "Software\Zarvola" "InstallDir" "$INSTDIR"

  ; The game reads doku/ from its working folder: the shortcut starts it in the install folder.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Zarvola"
  CreateShortcut "$SMPROGRAMS\Zarvola\Zarvola.lnk" "$INSTDIR\zarvola.exe" "" "$INSTDIR\zarvola.exe" 0
  CreateShortcut "$SMPROGRAMS\Zarvola\Uninstall Zarvola.lnk" "$INSTDIR\uninstall.exe"

  ; Apps & features, for this user only.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zarvola"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zarvola developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarvola.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Zarvola\Zarvola.lnk"
  Delete "$SMPROGRAMS\Zarvola\Uninstall Zarvola.lnk"
  RMDir "$SMPROGRAMS\Zarvola"

  Delete "$INSTDIR\zarvola.exe"
  Delete "$INSTDIR\LICENSE.txt"
  ; The player's record survives: it is set aside while the assets go, then put back. The settings
  ; in %APPDATA%\Zarvola are the player's too and are never touched.
  Rename "$INSTDIR\doku\skor.ytl" "$INSTDIR\skor.ytl.keep"
  RMDir /r "$INSTDIR\doku"
  IfFileExists "$INSTDIR\skor.ytl.keep" 0 +3
    CreateDirectory "$INSTDIR\doku"
    Rename "$INSTDIR\skor.ytl.keep" "$INSTDIR\doku\skor.ytl"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: one that still holds the record stays.
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Zarvola"
SectionEnd
