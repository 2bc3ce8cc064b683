; The Windows installer, for the user who runs it: no administrator rights, nothing outside that
; user's own folders and keys. KORVLINK.EXE (the 64-bit one on 64-bit Windows, else the 32-bit
; one), its help file, README.txt and LICENSE.txt go to %LOCALAPPDATA%\Programs\korvlink; a
; Start-menu entry opens the setup dialog; the user's list of installed programs shows korvlink
; with its publisher, version, icon and size. It never registers korvlink as the shell's opener:
; that stays the user's choice, through the setup dialog's Install button. Installed again, it
; proposes the folder it installed into before (the installed programs' entry keeps it), so that
; an update replaces that copy rather than leaving it behind. Its uninstaller removes what it
; installed, and that registration when it names the executable being removed (telling
; Explorer so); while that executable runs, it asks the user to close it first.
;
; makensis -DNAME=korvlink -DVERSION=x.y.z -DPUBLISHER=... -DEXE_NAME=KORVLINK.EXE -DEXE64=path
;          [-DEXE32=path] -DHELP=path -DHELP_NAME=KORVLINK.HLP -DREADME=path -DLICENSE=path
;          -DOUTFILE=setup.exe korvlink.nsi
; windows_download.cmake passes the names and the version as CMake spells them.

Unicode true
SetCompressor /SOLID lzma
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; The folder of an earlier install, where there is one.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

; What Install writes: the user's own classes, which HKEY_CLASSES_ROOT shows that user.
!define SHELL_KEY "Software\Classes\Unknown\shell"
!define COMMAND_KEY "${SHELL_KEY}\open\command"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; One executable is installed: each has a hidden section of its own, and .onInit leaves only the
; one for this Windows selected, so that the space the directory page asks for counts that one.
Section "-${EXE_NAME} for 64-bit Windows" SectionExe64
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${EXE64}"
SectionEnd
!ifdef EXE32
Section "-${EXE_NAME} for 32-bit Windows" SectionExe32
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${EXE32}"
SectionEnd
!endif

Function .onInit
  SetShellVarContext current
  ${If} ${RunningX64}
!ifdef EXE32
    SectionSetFlags ${SectionExe32} 0
!endif
  ${Else}
    SectionSetFlags ${SectionExe64} 0
!ifndef EXE32
    MessageBox MB_ICONSTOP "This copy of ${NAME} needs 64-bit Windows." /SD IDOK
    Abort
!endif
  ${EndIf}
FunctionEnd

Section "${NAME}"
  SetOutPath "$INSTDIR"
  File "/oname=${HELP_NAME}" "${HELP}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The Start-menu entry runs korvlink without a document: its setup dialog.
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME} setup.lnk" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0
  CreateShortcut "$SMPROGRAMS\${NAME}\Uninstall ${NAME}.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the list shows, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Removes what the installer put there. The user's registration goes only when it names this
; executable (as Install writes it: the path, in quotes when it holds a blank, then "%1"); one
; that names another program stays. The settings (%APPDATA%\korvlink) are the user's and stay;
; README.txt says how to remove them.
Section "Uninstall"
  ; The executable goes first. While it runs (its setup dialog open, say), Windows keeps it, and
  ; an uninstaller without administrator rights cannot have it removed at the next start: the
  ; user closes it, or cancels, and then nothing is removed, so the entry that uninstalls it stays.
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${EXE_NAME}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NAME} is running from $INSTDIR.$\n$\nClose it, then choose Retry. Cancel leaves ${NAME} installed." /SD IDCANCEL IDRETRY +2
    Abort "${EXE_NAME} is running: nothing was removed."
  ${Loop}

  ReadRegStr $0 HKCU "${COMMAND_KEY}" ""
  ${If} $0 == '"$INSTDIR\${EXE_NAME}" "%1"'
  ${OrIf} $0 == '$INSTDIR\${EXE_NAME} "%1"'
    DeleteRegValue HKCU "${COMMAND_KEY}" ""
    DeleteRegKey /ifempty HKCU "${COMMAND_KEY}"
    DeleteRegKey /ifempty HKCU "${SHELL_KEY}\open"
    ; Install made "open" the default verb; without its command it would name nothing.
    ReadRegStr $1 HKCU "${SHELL_KEY}" ""
    ${If} $1 == "open"
      DeleteRegValue HKCU "${SHELL_KEY}" ""
    ${EndIf}
    DeleteRegKey /ifempty HKCU "${SHELL_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Classes\Unknown"
    ; Explorer keeps what it read of the classes: tell it that an association changed
    ; (SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, NULL, NULL)), as Microsoft asks.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  ${EndIf}

  Delete "$SMPROGRAMS\${NAME}\${NAME} setup.lnk"
  Delete "$SMPROGRAMS\${NAME}\Uninstall ${NAME}.lnk"
  RMDir "$SMPROGRAMS\${NAME}"
  Delete "$INSTDIR\${HELP_NAME}"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
