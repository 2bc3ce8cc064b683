; The Windows installer: KORVLINK.EXE and its help file under Program Files, and a Start-menu
; entry that opens the setup dialog. It never registers korvlink as the shell's opener: that
; stays the user's choice, through the setup dialog's Install button.
;
; makensis -DNAME=korvlink -DVERSION=x.y.z -DEXE=path\KORVLINK.EXE -DEXE_NAME=KORVLINK.EXE
;          -DHELP=path\KORVLINK.HLP -DHELP_NAME=KORVLINK.HLP -DOUTFILE=setup.exe korvlink.nsi
; windows_download.cmake passes the names and the version as CMake spells them.

Unicode true
SetCompressor /SOLID lzma
!include "x64.nsh"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Section "${NAME}"
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${EXE}"
  File "/oname=${HELP_NAME}" "${HELP}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The Start-menu entry runs korvlink without a document: its setup dialog.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME} setup.lnk" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0
  CreateShortcut "$SMPROGRAMS\${NAME}\Uninstall ${NAME}.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Removes what the installer put there. The shell registration and KORVLINK.INI belong to the
; user's own choices and stay; the README says how to undo them.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}\${NAME} setup.lnk"
  Delete "$SMPROGRAMS\${NAME}\Uninstall ${NAME}.lnk"
  RMDir "$SMPROGRAMS\${NAME}"
  Delete "$INSTDIR\${EXE_NAME}"
  Delete "$INSTDIR\${HELP_NAME}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
