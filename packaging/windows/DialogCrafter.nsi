; SPDX-License-Identifier: MIT
; The installer of DialogCrafter for Windows: for the current user, without
; administrator rights, into %LOCALAPPDATA%\Programs\DialogCrafter, with a
; Start-menu entry and an uninstaller listed among the installed apps.
; makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder>
;          -DLISTS=<files.nsh's folder> -DPICTURE=<finish page's .bmp>
;          -DOUTFILE=<setup.exe> DialogCrafter.nsi (packaging/windows/CMakeLists.txt)
;
; It never deletes or replaces a file of the user's. It installs into a
; folder of its own only: a chosen folder that holds anything and is not an
; earlier install gets a DialogCrafter folder inside it. Every file and
; folder it makes is written, as it makes it, into uninstall-list.txt, and
; the uninstaller removes those files and nothing else, then those folders
; when they are empty. While the program runs (it holds the mutex named
; below, platform/RunningCopy_win.cpp) neither goes on: each asks the user
; to close it, or, silent, ends with status 3 having changed nothing.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "DialogCrafter"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define LIST "uninstall-list.txt"
!define RUNNING_MUTEX "Local\DialogCrafter.Running"
; The exit statuses besides NSIS's own (1: cancelled, 2: aborted).
!define STATUS_RUNNING 3
!define STATUS_LEFT 4

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${NAME} ${VERSION}"
; A file that cannot be written stops the install rather than being passed
; over (which a silent install would do, and end with status 0).
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${NAME}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "MIT"

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "MUI2.nsh"
!define MUI_ICON "${STAGE}\..\..\dialogcrafter.ico"
!define MUI_UNICON "${STAGE}\..\..\dialogcrafter.ico"
; The program's own picture on the last page.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\dialogcrafter.exe"
; Where it went: another folder than the one chosen when that one was the
; user's.
!define MUI_FINISHPAGE_TEXT "${NAME} ${VERSION} est installé dans le dossier :$\r$\n$\r$\n$INSTDIR"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Var List          ; the handle of uninstall-list.txt, being written
Var Made          ; the folders made above the install folder, as list lines

; A running copy: asks to close it until it is closed (or, when the user
; cancels, or silent, ends with STATUS_RUNNING).
!macro RUNNING_COPY un what
Function ${un}RequireNoRunningCopy
  retry:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
  ${If} $0 != "0"
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${NAME} est ouvert. Fermez-le pour ${what}, puis réessayez." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${STATUS_RUNNING}
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RUNNING_COPY "" "l'installer"
!insertmacro RUNNING_COPY "un." "le désinstaller"

; $R0 without the line end FileRead leaves on it.
!macro TRIM_LINE un
Function ${un}TrimLine
  ${Do}
    StrCpy $R1 $R0 1 -1
    ${If} $R1 == "$\r"
    ${OrIf} $R1 == "$\n"
      StrCpy $R0 $R0 -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro TRIM_LINE ""
!insertmacro TRIM_LINE "un."

Function .onInit
  Call RequireNoRunningCopy
FunctionEnd

; The copy that finishes an uninstall run from its folder: once the
; uninstaller it came from has ended, its file, then the folders.
Function un.onInit
  ${un.GetParameters} $R0
  ClearErrors
  ${un.GetOptions} $R0 "/after=" $R1
  ${If} ${Errors}
    ; Before the first page, as the installer; the section asks again.
    Call un.RequireNoRunningCopy
    Return
  ${EndIf}
  ; Out of the install folder, which is to go: no process may be in it.
  SetOutPath "$EXEDIR"
  System::Call 'kernel32::SetCurrentDirectoryW(w "$EXEDIR")'
  ; As long as it runs: an interactive one waits on its last page.
  System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i $R1) p .r2'
  ${If} $2 != "0"
    System::Call 'kernel32::WaitForSingleObject(p r2, i -1) i'
    System::Call 'kernel32::CloseHandle(p r2)'
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  StrCpy $R7 "$EXEDIR\list.txt"
  Call un.RemoveFolders
  Delete "$EXEDIR\list.txt"
  ; Its own file goes with the temporary folder.
  Quit
FunctionEnd

; A folder of our own: the chosen one when it is missing, empty or an
; earlier install (it holds our list), else DialogCrafter inside it, and so
; on down.
Function ChooseOwnFolder
  ${Do}
    ${If} ${FileExists} "$INSTDIR\${LIST}"
      ${Break}
    ${EndIf}
    ; 1: holds something; -1 with something there: a file.
    ${DirState} "$INSTDIR" $R0
    ${If} $R0 == 1
      StrCpy $INSTDIR "$INSTDIR\${NAME}"
      ${Continue}
    ${EndIf}
    ${If} $R0 == -1
    ${AndIf} ${FileExists} "$INSTDIR"
      StrCpy $INSTDIR "$INSTDIR\${NAME}"
      ${Continue}
    ${EndIf}
    ${Break}
  ${Loop}
FunctionEnd

; Makes the install folder, noting in $Made each folder that did not exist
; ("D ." for the folder itself, "D .." for its parent...).
Function MakeInstallFolder
  StrCpy $Made ""
  StrCpy $R0 "$INSTDIR"
  StrCpy $R1 "."
  ${DoUntil} ${FileExists} "$R0\*.*"
    StrCpy $Made "D $R1$\r$\n$Made"
    ${GetParent} "$R0" $R0
    ${If} $R0 == ""
      ${Break}
    ${EndIf}
    ${If} $R1 == "."
      StrCpy $R1 ".."
    ${Else}
      StrCpy $R1 "$R1\.."
    ${EndIf}
  ${Loop}
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
    MessageBox MB_ICONSTOP "Le dossier $INSTDIR ne peut être créé." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

; $R9, a name under the install folder: $R8 is "new" when nothing is
; there, "ours" when what is there was installed before (it is in the
; earlier list, copied to $PLUGINSDIR\previous.txt), else "theirs".
Function MayWrite
  StrCpy $R8 "new"
  ${IfNot} ${FileExists} "$INSTDIR\$R9"
    Return
  ${EndIf}
  StrCpy $R8 "theirs"
  ClearErrors
  FileOpen $R2 "$PLUGINSDIR\previous.txt" r
  ${If} ${Errors}
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileRead $R2 $R0
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    Call TrimLine
    ${If} $R0 == "F $R9"
      StrCpy $R8 "ours"
      ${Break}
    ${EndIf}
  ${Loop}
  FileClose $R2
FunctionEnd

; A folder under the install folder, noted when it is made.
!macro DC_FOLDER name
  ${IfNot} ${FileExists} "$INSTDIR\${name}\*.*"
    CreateDirectory "$INSTDIR\${name}"
    FileWrite $List "D ${name}$\r$\n"
  ${EndIf}
!macroend

; A file, written, and noted unless the list has it; one of the user's
; under that name stays.
!macro DC_FILE folder name source
  StrCpy $R9 "${name}"
  Call MayWrite
  ${If} $R8 != "theirs"
    SetOutPath "$INSTDIR${folder}"
    File "${source}"
    ${If} $R8 == "new"
      FileWrite $List "F ${name}$\r$\n"
    ${EndIf}
  ${Else}
    DetailPrint "Laissé tel quel : $INSTDIR\${name}"
  ${EndIf}
!macroend

Section "DialogCrafter"
  SetShellVarContext current
  ; Again: it may have been started while the pages were shown.
  Call RequireNoRunningCopy
  InitPluginsDir
  Call ChooseOwnFolder
  ${If} ${FileExists} "$INSTDIR\${LIST}"
    CopyFiles /SILENT "$INSTDIR\${LIST}" "$PLUGINSDIR\previous.txt"
  ${EndIf}
  Call MakeInstallFolder
  ; The list before any file, so that an install stopped half-way can be
  ; uninstalled: added to, on an earlier install.
  FileOpen $List "$INSTDIR\${LIST}" a
  FileSeek $List 0 END
  FileWrite $List "$Made"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dialogcrafter.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; Run where it is (_?=), so that whoever runs it gets its status.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
                   '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  !include "${LISTS}\files.nsh"
  SetOutPath "$INSTDIR"
  FileClose $List
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\dialogcrafter.exe" "" \
                 "$INSTDIR\dialogcrafter.exe" 0
SectionEnd

; Each file of the list, then, once none of them is left, the uninstaller,
; the list, the entries, and the folders of the list that are empty
; (deepest first: passes over the list until one removes nothing).
Section "Uninstall"
  SetShellVarContext current
  Call un.RequireNoRunningCopy
  ${IfNot} ${FileExists} "$INSTDIR\${LIST}"
    MessageBox MB_ICONSTOP "La liste des fichiers installés manque dans $INSTDIR : rien n'a été supprimé." /SD IDOK
    SetErrorLevel ${STATUS_LEFT}
    Quit
  ${EndIf}
  InitPluginsDir
  CopyFiles /SILENT "$INSTDIR\${LIST}" "$PLUGINSDIR\list.txt"
  StrCpy $R5 ""
  ${ForEach} $R6 1 2 + 1
    FileOpen $R2 "$PLUGINSDIR\list.txt" r
    ${Do}
      ClearErrors
      FileRead $R2 $R0
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      Call un.TrimLine
      StrCpy $R1 $R0 2
      StrCpy $R3 $R0 "" 2
      ${If} $R1 == "F "
        ${If} $R6 == 1
          Delete "$INSTDIR\$R3"
        ${ElseIf} ${FileExists} "$INSTDIR\$R3"
        ${AndIf} $R5 == ""
          StrCpy $R5 "$INSTDIR\$R3"
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $R2
  ${Next}
  ${If} $R5 != ""
    ; What could not be removed keeps its way to be removed later.
    MessageBox MB_ICONSTOP "Le fichier $R5 n'a pu être supprimé (un programme l'a-t-il ouvert ?). Fermez ce programme, puis désinstallez ${NAME} à nouveau." /SD IDOK
    SetErrorLevel ${STATUS_LEFT}
    Quit
  ${EndIf}
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  Delete "$INSTDIR\${LIST}"
  ; Run from its folder (_?=), the uninstaller cannot delete itself: a
  ; copy in the temporary folder does it once this one has ended, with the
  ; folders (un.onInit).
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    StrCpy $R4 "$TEMP\${NAME}-uninstall-$0"
    CreateDirectory "$R4"
    CopyFiles /SILENT "$EXEPATH" "$R4"
    CopyFiles /SILENT "$PLUGINSDIR\list.txt" "$R4"
    ; (Exec starts it in the output folder: not the one it is to remove.)
    SetOutPath "$R4"
    Exec '"$R4\uninstall.exe" /S /after=$0 _?=$INSTDIR'
  ${EndIf}
  StrCpy $R7 "$PLUGINSDIR\list.txt"
  Call un.RemoveFolders
SectionEnd

; The folders of the list (in $R7) that are empty, deepest first: passes
; over it until one removes nothing.
Function un.RemoveFolders
  ${Do}
    StrCpy $R6 0
    FileOpen $R2 "$R7" r
    ${Do}
      ClearErrors
      FileRead $R2 $R0
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      Call un.TrimLine
      StrCpy $R1 $R0 2
      StrCpy $R3 $R0 "" 2
      ${If} $R1 == "D "
      ${AndIf} ${FileExists} "$INSTDIR\$R3\*.*"
        RMDir "$INSTDIR\$R3"
        ${IfNot} ${FileExists} "$INSTDIR\$R3\*.*"
          IntOp $R6 $R6 + 1
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $R2
  ${LoopUntil} $R6 == 0
FunctionEnd
