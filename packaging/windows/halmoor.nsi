; The Windows installer: puts the screen saver, Gradewell and the club database into the Windows
; directory (where Gradewell installs downloaded databases and the screen saver reads them), opens
; database files with Gradewell, and can make the screen saver the current one.
;
; Built by CMake (target `windows_installer`), which passes every value below with -D:
;   PRODUCT_NAME PACKAGE_NAME PUBLISHER VERSION FILE_VERSION DEVNAME OUTFILE GRADEWELL_EXE
;   DATABASE SAMPLE_VERSION
;   SAVER_SCR (optional: the screen saver is left out without it)
;   ICON      (optional: the installer's icon)
;   BITMAP    (optional: the picture of the welcome and finish pages, 164 x 314)
;
; Silent use: setup.exe /S [/SETSAVER]; uninstall: <devname>-uninstall.exe /S.

; The programs are 64-bit, and so is the installer: it writes the same registry view and Windows
; directory they read.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "TextFunc.nsh"

!ifndef PRODUCT_NAME | PACKAGE_NAME | PUBLISHER | VERSION | FILE_VERSION | DEVNAME | OUTFILE | GRADEWELL_EXE | DATABASE | SAMPLE_VERSION
  !error "halmoor.nsi is built by CMake, which defines the product's values"
!endif

!define DATABASE_FILE "${DEVNAME}.sdf"
!define CONFIG_FILE "${DEVNAME}_config.ini"
!define UNINSTALLER "${DEVNAME}-uninstall.exe"
!define PROGID "${DEVNAME}.ClubDatabase"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PACKAGE_NAME}"
!define DESKTOP_KEY "Control Panel\Desktop"
; What the shell runs to open a database. The %1 stays unquoted: Gradewell takes its whole
; command text as the path, so quotes would become part of the name; the shell passes the long
; path with its blanks and Gradewell keeps them.
!define OPEN_COMMAND '"$WINDIR\Gradewell.exe" %1'

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
InstallDir "$WINDIR"
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PUBLISHER}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!ifdef BITMAP
  !define MUI_WELCOMEFINISHPAGE_BITMAP "${BITMAP}"
  !define MUI_UNWELCOMEFINISHPAGE_BITMAP "${BITMAP}"
!endif

; Installing: welcome, the choice of the screen saver, the files, and the end.
!define MUI_WELCOMEPAGE_TITLE "Welcome to the ${PRODUCT_NAME}"
!define MUI_WELCOMEPAGE_TEXT "This installs the ${PRODUCT_NAME}: the club's coming fixtures, trivia and news, full screen, and Gradewell, which installs a newer club database from ${PUBLISHER}.$\r$\n$\r$\nThey go into the Windows folder, where screen savers live.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "The ${PRODUCT_NAME} is installed"
!define MUI_FINISHPAGE_TEXT "Choose it under Screen Saver in the Windows settings (Personalization, Lock screen). Database files (.sdf) downloaded from the club's site open with Gradewell.$\r$\n$\r$\nClick Finish to close Setup."
!insertmacro MUI_PAGE_FINISH

; Removing: the confirm page says what goes, so that nobody reads it as removing the Windows folder.
!define MUI_WELCOMEPAGE_TITLE "Removing the ${PRODUCT_NAME}"
!define MUI_WELCOMEPAGE_TEXT "This removes the files of the ${PRODUCT_NAME} from the Windows folder: the screen saver, Gradewell, the club database and the saved settings. Nothing else in the Windows folder is touched.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_UNPAGE_WELCOME
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Only the files of the ${PRODUCT_NAME} are removed from the Windows folder below: the screen saver, Gradewell, the club database and the saved settings."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Removing from:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "The ${PRODUCT_NAME} is removed"
!define MUI_FINISHPAGE_TEXT "Its files are gone from the Windows folder.$\r$\n$\r$\nClick Finish to close this wizard."
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Section "!${PRODUCT_NAME}" SecProgram
  SectionIn RO
  SetOutPath "$WINDIR"
  SetOverwrite on
!ifdef SAVER_SCR
  File "/oname=fixturesaver.scr" "${SAVER_SCR}"
!endif
  File "/oname=Gradewell.exe" "${GRADEWELL_EXE}"
  Call InstallDatabase

  ; A database file opens with Gradewell. Another program's claim on ".sdf" is kept, to be
  ; given back on uninstall.
  ReadRegStr $0 HKLM "${CLASSES}\.sdf" ""
  ${If} $0 != ""
  ${AndIf} $0 != "${PROGID}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousSdfClass" $0
  ${EndIf}
  WriteRegStr HKLM "${CLASSES}\.sdf" "" "${PROGID}"
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "${PRODUCT_NAME} club database"
!ifdef SAVER_SCR
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$WINDIR\fixturesaver.scr,0"
!endif
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '${OPEN_COMMAND}'
  ; Tells Explorer that file types changed (SHCNE_ASSOCCHANGED).
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteUninstaller "$WINDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$WINDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$WINDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$WINDIR\${UNINSTALLER}" /S'
!ifdef SAVER_SCR
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$WINDIR\fixturesaver.scr,0"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!ifdef SAVER_SCR
; Offered ticked on the components page; a silent install leaves the user's screen saver alone
; unless given /SETSAVER.
Section /o "Use it as my screen saver" SecSetSaver
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$WINDIR\fixturesaver.scr"
  ; SPI_SETSCREENSAVEACTIVE, saved and announced (SPIF_UPDATEINIFILE | SPIF_SENDCHANGE).
  System::Call 'user32::SystemParametersInfo(i 17, i 1, p 0, i 3)'
SectionEnd
!endif

; Installs the sample database unless the one in place is at least as new: a reinstall must not
; take back an edition the user installed with Gradewell. The edition is the whole number on the
; fourth line; a database whose edition cannot be read is the user's and stays.
Function InstallDatabase
  ${IfNot} ${FileExists} "$WINDIR\${DATABASE_FILE}"
    File "/oname=${DATABASE_FILE}" "${DATABASE}"
    Return
  ${EndIf}
  StrCpy $1 ""
  ClearErrors
  FileOpen $0 "$WINDIR\${DATABASE_FILE}" r
  ${IfNot} ${Errors}
    FileRead $0 $1
    FileRead $0 $1
    FileRead $0 $1
    FileRead $0 $1
    ${If} ${Errors}
      StrCpy $1 ""
    ${EndIf}
    FileClose $0
  ${EndIf}
  ; Only the CR LF goes; a version with any other character in it is not a plain whole number.
  ${TrimNewLines} $1 $1
  IntOp $2 $1 + 0
  ${If} $1 != ""
  ${AndIf} "$2" == "$1"
  ${AndIf} $2 < ${SAMPLE_VERSION}
    File "/oname=${DATABASE_FILE}" "${DATABASE}"
  ${Else}
    DetailPrint "Keeping the club database already installed (edition '$1')."
  ${EndIf}
FunctionEnd

Function .onInit
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "Installing ${PRODUCT_NAME} needs administrator rights." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!ifdef SAVER_SCR
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/SETSAVER" $1
  ${IfNot} ${Errors}
  ${OrIfNot} ${Silent}
    !insertmacro SelectSection ${SecSetSaver}
  ${EndIf}
!endif
FunctionEnd

Function un.onInit
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "Removing ${PRODUCT_NAME} needs administrator rights." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The removing user's screen saver, if it is ours (in the long or the short form of the path;
  ; the short form can only be asked while the file is there).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$WINDIR\fixturesaver.scr"
  ${If} $0 != ""
    ${If} $0 == "$WINDIR\fixturesaver.scr"
    ${OrIf} $0 == $1
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}

  ; A program still running goes at the next restart.
  Delete /REBOOTOK "$WINDIR\fixturesaver.scr"
  Delete /REBOOTOK "$WINDIR\Gradewell.exe"
  ; The database (the sample or one Gradewell installed), the settings the dialog saved, and what
  ; an interrupted write of either may have left.
  Delete "$WINDIR\${DATABASE_FILE}"
  Delete "$WINDIR\${DATABASE_FILE}.upgrading"
  Delete "$WINDIR\${CONFIG_FILE}"
  Delete "$WINDIR\.${CONFIG_FILE}.new"

  ; ".sdf" goes back to the program that had it, if it is still ours.
  ReadRegStr $0 HKLM "${CLASSES}\.sdf" ""
  ${If} $0 == "${PROGID}"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousSdfClass"
    ${If} $1 != ""
      WriteRegStr HKLM "${CLASSES}\.sdf" "" $1
    ${Else}
      DeleteRegValue HKLM "${CLASSES}\.sdf" ""
      DeleteRegKey /ifempty HKLM "${CLASSES}\.sdf"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$WINDIR\${UNINSTALLER}"
SectionEnd
