; The Windows installer: puts the screen saver, Gradewell and the club database into the Windows
; directory (where Gradewell installs downloaded databases and the screen saver reads them), opens
; database files with Gradewell, and can make the screen saver the current one.
;
; Built by CMake (target `windows_installer`), which passes every value below with -D:
;   PRODUCT_NAME PACKAGE_NAME PUBLISHER VERSION FILE_VERSION DEVNAME OUTFILE GRADEWELL_EXE
;   LAUNCHER_EXE LAUNCHER_FILE SAVER_FILE DATABASE SAMPLE_VERSION
;   SAVER_SCR (optional: the screen saver is left out without it)
;   ICON      (optional: the installer's icon)
;   SIGN_COMMAND (optional: signs a file named by %1; the installer and its uninstaller are
;                 signed with it, and the programs come in signed already)
;   BITMAP    (optional: the picture of the welcome and finish pages, 164 x 314)
;
; Silent use: setup.exe /S [/SETSAVER]; uninstall: <devname>-uninstall.exe /S.

; The programs are 64-bit, and so is the installer: it writes the same registry view and Windows
; directory they read.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; Drawn at the display's scale rather than stretched by Windows.
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "TextFunc.nsh"
!include "WordFunc.nsh"

!ifndef PRODUCT_NAME | PACKAGE_NAME | PUBLISHER | VERSION | FILE_VERSION | DEVNAME | OUTFILE | GRADEWELL_EXE | LAUNCHER_EXE | LAUNCHER_FILE | SAVER_FILE | DATABASE | SAMPLE_VERSION
  !error "halmoor.nsi is built by CMake, which defines the product's values"
!endif

!define DATABASE_FILE "${DEVNAME}.sdf"
; The installed screen saver has an 8.3 name without blanks (SAVER_FILE): Windows starts a saver
; by a command line it does not quote, and the Screen Saver control panel lists an 8.3 name by
; the saver's string resource 1, the product's name. Earlier installs used the build's name and
; then the product's name; an account's chosen saver may still name either.
!define EARLIER_SAVER_FILE "fixturesaver.scr"
!define PREVIOUS_SAVER_FILE "${PRODUCT_NAME}.scr"
!define CONFIG_FILE "${DEVNAME}_config.ini"
!define UNINSTALLER "${DEVNAME}-uninstall.exe"
!define PROGID "${DEVNAME}.ClubDatabase"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PACKAGE_NAME}"
!define DESKTOP_KEY "Control Panel\Desktop"
; Where Gradewell tells Windows which file types it can open ("Default apps", "Open with").
!define APP_KEY "Software\${PUBLISHER}\${PRODUCT_NAME}"
!define CAPABILITIES_KEY "${APP_KEY}\Capabilities"
!define REGISTERED_APPLICATIONS "Software\RegisteredApplications"
; What the shell runs to open a database: the launcher, which runs as the user, starts Gradewell
; with elevation and tells the user when that cannot be. The %1 stays unquoted: the launcher and
; Gradewell take their whole command text as the path, so quotes would become part of the name;
; the shell passes the long path with its blanks and they keep them.
!define OPEN_COMMAND '"$WINDIR\${LAUNCHER_FILE}" %1'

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

; Signed when the build has a certificate: the uninstaller before it is packed into the installer,
; the installer once it is written.
!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1" "${PRODUCT_NAME} Uninstall"' = 0
  !finalize '${SIGN_COMMAND} "%1" "${PRODUCT_NAME} Setup"' = 0
!endif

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
  File "/oname=${SAVER_FILE}" "${SAVER_SCR}"
  ; Any account may have chosen the saver under an earlier install's name, and the installer can
  ; neither see every account's choice nor change it: a file of an earlier name that is there
  ; becomes the current saver and stays until the uninstall (listed beside it), so nobody's
  ; choice names a missing file. None is made anew. One in use is left as it is.
  ; CopyFileW fails without a word on a file in use, where the shell's copy would ask.
  ${If} ${FileExists} "$WINDIR\${EARLIER_SAVER_FILE}"
    System::Call 'kernel32::CopyFileW(w "$WINDIR\${SAVER_FILE}", w "$WINDIR\${EARLIER_SAVER_FILE}", i 0) i .r0'
  ${EndIf}
  ${If} ${FileExists} "$WINDIR\${PREVIOUS_SAVER_FILE}"
    System::Call 'kernel32::CopyFileW(w "$WINDIR\${SAVER_FILE}", w "$WINDIR\${PREVIOUS_SAVER_FILE}", i 0) i .r0'
  ${EndIf}
!endif
  File "/oname=Gradewell.exe" "${GRADEWELL_EXE}"
  File "/oname=${LAUNCHER_FILE}" "${LAUNCHER_EXE}"
  Call InstallDatabase

  ; A database file opens with Gradewell. ".sdf" is also another database engine's ending: a
  ; program that owns it keeps it, and Gradewell is offered beside it ("Open with", "Default
  ; apps"), for the user to choose.
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "${PRODUCT_NAME} club database"
!ifdef SAVER_SCR
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$WINDIR\${SAVER_FILE},0"
!endif
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '${OPEN_COMMAND}'
  WriteRegNone HKLM "${CLASSES}\.sdf\OpenWithProgids" "${PROGID}"
  ReadRegStr $0 HKLM "${CLASSES}\.sdf" ""
  ${If} $0 == ""
    WriteRegStr HKLM "${CLASSES}\.sdf" "" "${PROGID}"
  ${EndIf}
  WriteRegStr HKLM "${CAPABILITIES_KEY}" "ApplicationName" "Gradewell"
  WriteRegStr HKLM "${CAPABILITIES_KEY}" "ApplicationDescription" "Installs a new club database for the ${PRODUCT_NAME}."
  WriteRegStr HKLM "${CAPABILITIES_KEY}\FileAssociations" ".sdf" "${PROGID}"
  WriteRegStr HKLM "${REGISTERED_APPLICATIONS}" "${PRODUCT_NAME}" "${CAPABILITIES_KEY}"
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$WINDIR\${SAVER_FILE},0"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!ifdef SAVER_SCR
; Offered ticked on the components page; a silent install leaves the user's screen saver alone
; unless given /SETSAVER. The screen saver is a setting of the user at the desktop, and this
; process runs elevated, maybe as another account (an administrator's, typed in at the prompt):
; so the choice is made once the installer has ended, by the desktop's shell (.onInstSuccess).
Section /o "Use it as my screen saver" SecSetSaver
SectionEnd

!define CLSID_ShellWindows "{9BA05972-F6A8-11CF-A442-00A0C90A8F39}"
!define IID_IShellWindows "{85CB6900-4D95-11CF-960C-0080C7F4EE85}"
!define IID_IServiceProvider "{6D5140C1-7436-11CE-8034-00AA006009FA}"
!define SID_STopLevelBrowser "{4C96BE40-915C-11CF-99D3-00AA004AE837}"
!define IID_IShellBrowser "{000214E2-0000-0000-C000-000000000046}"
!define IID_IDispatch "{00020400-0000-0000-C000-000000000046}"
!define IID_IShellFolderViewDual "{E7A1AF80-4D96-11CF-960C-0080C7F4EE85}"
!define IID_IShellDispatch2 "{A4C6892C-3BA9-11D2-9DEA-00C04FB16162}"

!macro ReleaseInterface pointer
  ${If} ${pointer} != 0
    System::Call '${pointer}->2()' ; IUnknown::Release
  ${EndIf}
!macroend

; Runs a program with arguments (on the stack: the program, then the arguments on top) as the
; user of the desktop rather than as this elevated process: through ShellExecute of the desktop's
; shell (IShellDispatch2 of the shell view that the shell's window list gives for the desktop),
; which starts it from the shell's own process. Without a desktop shell (an install run by a
; service) there is no user to run it for, and nothing happens.
Function ShellExecuteAsDesktopUser
  System::Store "s"
  Pop $R7
  Pop $R9
  ; The interfaces on the way, released at the end: IShellWindows, the desktop's IDispatch,
  ; IServiceProvider, IShellBrowser, IShellView, the view's IDispatch, IShellFolderViewDual,
  ; the shell's IDispatch, IShellDispatch2.
  StrCpy $1 0
  StrCpy $2 0
  StrCpy $3 0
  StrCpy $4 0
  StrCpy $5 0
  StrCpy $6 0
  StrCpy $7 0
  StrCpy $8 0
  StrCpy $9 0
  System::Call 'ole32::CoInitializeEx(p 0, i 2) i .R8' ; COINIT_APARTMENTTHREADED
  ; VARIANTs of 24 bytes: empty, and VT_I4 CSIDL_DESKTOP.
  System::Call '*(&i2 0, &i2 0, &i4 0, p 0, p 0) p .R0'
  System::Call '*(&i2 3, &i2 0, &i4 0, i 0, i 0, p 0) p .R1'
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellWindows}", p 0, i 4, g "${IID_IShellWindows}", *p .r1) i .r0' ; CLSCTX_LOCAL_SERVER
  ${If} $0 = 0
    ; FindWindowSW(CSIDL_DESKTOP, empty, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, &dispatch); S_FALSE: none.
    System::Call '$1->15(p R1, p R0, i 8, *i .R2, i 1, *p .r2) i .r0'
  ${EndIf}
  ${If} $0 = 0
  ${AndIf} $2 != 0
    System::Call '$2->0(g "${IID_IServiceProvider}", *p .r3) i .r0'
  ${Else}
    StrCpy $0 1
  ${EndIf}
  ${If} $0 = 0
    System::Call '$3->3(g "${SID_STopLevelBrowser}", g "${IID_IShellBrowser}", *p .r4) i .r0' ; QueryService
  ${EndIf}
  ${If} $0 = 0
    System::Call '$4->15(*p .r5) i .r0' ; QueryActiveShellView
  ${EndIf}
  ${If} $0 = 0
    System::Call '$5->15(i 0, g "${IID_IDispatch}", *p .r6) i .r0' ; GetItemObject(SVGIO_BACKGROUND)
  ${EndIf}
  ${If} $0 = 0
    System::Call '$6->0(g "${IID_IShellFolderViewDual}", *p .r7) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$7->7(*p .r8) i .r0' ; get_Application
  ${EndIf}
  ${If} $0 = 0
    System::Call '$8->0(g "${IID_IShellDispatch2}", *p .r9) i .r0'
  ${EndIf}
  ${If} $0 = 0
    ; ShellExecute(file, arguments, folder, verb, show); a VARIANT by value goes by address.
    System::Call 'oleaut32::SysAllocString(w R9) p .R3'
    System::Call 'oleaut32::SysAllocString(w R7) p .R4'
    System::Call '*(&i2 8, &i2 0, &i4 0, p R4, p 0) p .R5' ; VT_BSTR
    System::Call '*(&i2 3, &i2 0, &i4 0, i 1, i 0, p 0) p .R6' ; VT_I4 SW_SHOWNORMAL
    System::Call '$9->31(p R3, p R5, p R0, p R0, p R6) i .r0'
    System::Free $R6
    System::Free $R5
    System::Call 'oleaut32::SysFreeString(p R4)'
    System::Call 'oleaut32::SysFreeString(p R3)'
  ${EndIf}
  !insertmacro ReleaseInterface $9
  !insertmacro ReleaseInterface $8
  !insertmacro ReleaseInterface $7
  !insertmacro ReleaseInterface $6
  !insertmacro ReleaseInterface $5
  !insertmacro ReleaseInterface $4
  !insertmacro ReleaseInterface $3
  !insertmacro ReleaseInterface $2
  !insertmacro ReleaseInterface $1
  System::Free $R1
  System::Free $R0
  ${If} $R8 >= 0
    System::Call 'ole32::CoUninitialize()'
  ${EndIf}
  System::Store "l"
FunctionEnd

; Makes the screen saver file on the stack the desktop user's screen saver with the system's own
; Install command for screen saver files, run as that user (on Windows the command is
; rundll32 desk.cpl,InstallScreenSaver %l, which also opens Screen Saver Settings). The command is
; run as the shell would run it for the file, with the path put in for %l or %1. Without such a
; command nothing happens.
Function ChooseSaverForUser
  System::Store "s"
  Pop $R9
  StrCpy $1 ""
  ReadRegStr $0 HKCR ".scr" ""
  ${If} $0 != ""
    ReadRegStr $1 HKCR "$0\shell\install\command" ""
  ${EndIf}
  ${If} $1 != ""
    ExpandEnvStrings $1 $1
    ${WordReplace} $1 "%l" $R9 "+" $1
    ${WordReplace} $1 "%1" $R9 "+" $1
    ; The program is quoted or ends at the first blank; what follows, without its blanks, are the
    ; arguments.
    StrCpy $2 " "
    StrCpy $3 $1 1
    ${If} $3 == '"'
      StrCpy $2 '"'
      StrCpy $1 $1 "" 1
    ${EndIf}
    StrLen $4 $1
    StrCpy $5 0
    ${DoWhile} $5 < $4
      StrCpy $3 $1 1 $5
      ${IfThen} $3 == $2 ${|} ${ExitDo} ${|}
      IntOp $5 $5 + 1
    ${Loop}
    StrCpy $6 $1 $5
    IntOp $5 $5 + 1
    StrCpy $7 $1 "" $5
    ${DoWhile} $7 != ""
      StrCpy $3 $7 1
      ${IfThen} $3 != " " ${|} ${ExitDo} ${|}
      StrCpy $7 $7 "" 1
    ${Loop}
    Push $6
    Push $7
    Call ShellExecuteAsDesktopUser
  ${EndIf}
  System::Store "l"
FunctionEnd
!endif

Function .onInstSuccess
!ifdef SAVER_SCR
  ${If} ${SectionIsSelected} ${SecSetSaver}
    Push "$WINDIR\${SAVER_FILE}"
    Call ChooseSaverForUser
  ${EndIf}
!endif
FunctionEnd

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
  ; The removing user's screen saver, if it is ours under its name or an earlier install's (in
  ; the long or the short form of the path; the short form can only be asked while the file is
  ; there).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != ""
    Push $0
    Push "$WINDIR\${SAVER_FILE}"
    Call un.NamesFile
    Push $0
    Push "$WINDIR\${EARLIER_SAVER_FILE}"
    Call un.NamesFile
    Push $0
    Push "$WINDIR\${PREVIOUS_SAVER_FILE}"
    Call un.NamesFile
    Pop $1
    Pop $2
    Pop $3
    ${If} $1 == 1
    ${OrIf} $2 == 1
    ${OrIf} $3 == 1
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}

  ; A program still running goes at the next restart.
  Delete /REBOOTOK "$WINDIR\${SAVER_FILE}"
  Delete /REBOOTOK "$WINDIR\${EARLIER_SAVER_FILE}"
  Delete /REBOOTOK "$WINDIR\${PREVIOUS_SAVER_FILE}"
  Delete /REBOOTOK "$WINDIR\Gradewell.exe"
  Delete /REBOOTOK "$WINDIR\${LAUNCHER_FILE}"
  ; The database (the sample or one Gradewell installed), the settings the dialog saved, and what
  ; an interrupted write of either may have left.
  Delete "$WINDIR\${DATABASE_FILE}"
  Delete "$WINDIR\${DATABASE_FILE}.upgrading"
  Delete "$WINDIR\${CONFIG_FILE}"
  Delete "$WINDIR\.${CONFIG_FILE}.new"

  ; Of ".sdf", only what an install of ours added: the default if it is still ours (given back to
  ; the program an earlier install of ours took it from, where that install noted one), our
  ; "Open with" entry, and the key itself only when nothing of another program is left in it.
  ReadRegStr $0 HKLM "${CLASSES}\.sdf" ""
  ${If} $0 == "${PROGID}"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousSdfClass"
    ${If} $1 != ""
      WriteRegStr HKLM "${CLASSES}\.sdf" "" $1
    ${Else}
      DeleteRegValue HKLM "${CLASSES}\.sdf" ""
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKLM "${CLASSES}\.sdf\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.sdf\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.sdf"
  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  DeleteRegValue HKLM "${REGISTERED_APPLICATIONS}" "${PRODUCT_NAME}"
  DeleteRegKey HKLM "${APP_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${PUBLISHER}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$WINDIR\${UNINSTALLER}"
SectionEnd

; Whether a screen saver setting names the file: stack in, the setting then the file (on top);
; out, 1 or 0.
Function un.NamesFile
  Exch $1 ; the file
  Exch
  Exch $0 ; the setting
  Push $2
  GetFullPathName /SHORT $2 $1
  ${If} $0 == $1
  ${OrIf} $0 == $2
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $2
  Exch
  Pop $1
  Exch $0
FunctionEnd
