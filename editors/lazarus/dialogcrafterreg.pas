{ SPDX-License-Identifier: MIT

  The IDE's side: an entry of the source editor's context menu and a command
  with a key (Ctrl+Alt+M, "message"; Ctrl+Alt+D already shows the assembler
  window) that hand the selection, or with none the statement at the cursor,
  to "dialogcrafter --filter" and put back what it answers when the user
  inserted it. }
unit DialogCrafterReg;

{$mode objfpc}{$H+}

interface

procedure Register;

implementation

uses
  Classes, SysUtils, Types, LCLType, Controls, Forms, Dialogs,
  IDECommands, MenuIntf, SrcEditorIntf, IDEDialogs, PackageIntf,
  DialogCrafterText;

const
  DialogTitle = 'DialogCrafter';
  MenuCaption = 'Dialogue DialogCrafter…';
  CommandDescription = 'Composer la boîte de dialogue de la sélection ' +
    'ou de l''instruction sous le curseur avec DialogCrafter';

var
  DialogCrafterCommand: TIDECommand;
  Running: Boolean = False;

{ While the program's window is open, the IDE's stay painted but take no
  input, as under a modal dialog: nothing may change the text meanwhile. }
procedure KeepPainted;
begin
  Application.ProcessMessages;
end;

{ The folder of this package's .lpk, under which the Windows folder holds
  the program; '' when the IDE does not say. }
function PackageDir: string;
var
  Package: TIDEPackage;
begin
  Result := '';
  if PackageEditingInterface = nil then
    Exit;
  Package := PackageEditingInterface.FindPackageWithName('DialogCrafter_IDE');
  if Package <> nil then
    Result := ExtractFilePath(Package.Filename);
end;

procedure EditWithDialogCrafter({%H-}Sender: TObject);
var
  Editor: TSourceEditorInterface;
  StartPos, EndPos: TPoint;
  FirstLine, LastLine, I, Status: Integer;
  Text, Output, Errors: string;
  Disabled: TList;
begin
  if Running or (SourceEditorManagerIntf = nil) then
    Exit;
  Editor := SourceEditorManagerIntf.ActiveEditor;
  if Editor = nil then
    Exit;
  if Editor.ReadOnly then
  begin
    IDEMessageDialog(DialogTitle, 'Ce fichier est en lecture seule : ' +
      'DialogCrafter ne peut pas le modifier.', mtInformation, [mbOK]);
    Exit;
  end;

  if Editor.SelectionAvailable then
  begin
    StartPos := Editor.BlockBegin;
    EndPos := Editor.BlockEnd;
    Text := Editor.Selection;
  end
  else
  begin
    if not FindStatement(Editor.Lines, Editor.CursorTextXY.Y - 1,
      FirstLine, LastLine) then
      Exit;
    StartPos := Point(1, FirstLine + 1);
    EndPos := Point(Length(Editor.Lines[LastLine]) + 1, LastLine + 1);
    // The editor keeps lines without their ends and gives a selection with
    // the system's between them; the file gets its own back when saved.
    Text := Editor.Lines[FirstLine];
    for I := FirstLine + 1 to LastLine do
      Text := Text + LineEnding + Editor.Lines[I];
  end;

  Running := True;
  Disabled := Screen.DisableForms(nil);
  try
    Status := RunFilter(FilterProgramName(PackageDir), ['--filter'], Text, Output, Errors,
      @KeepPainted);
  finally
    Screen.EnableForms(Disabled);
    Running := False;
  end;

  if Status <> 0 then
  begin
    if Status = StatusUnchanged then
      IDEMessageDialog(DialogTitle, FailureMessage(Status, Errors), mtInformation, [mbOK])
    else
      IDEMessageDialog(DialogTitle, FailureMessage(Status, Errors), mtError, [mbOK]);
    Exit;
  end;
  if Output = Text then
    Exit;
  // One step to undo: ReplaceText brackets its change in an undo block.
  Editor.ReplaceText(StartPos, EndPos, Output);
end;

procedure Register;
var
  Category: TIDECommandCategory;
begin
  Category := IDECommandList.FindCategoryByName(CommandCategoryTextEditingName);
  DialogCrafterCommand := RegisterIDECommand(Category, 'DialogCrafterEdit',
    CommandDescription, IDEShortCut(VK_M, [ssCtrl, ssAlt]),
    nil, @EditWithDialogCrafter);
  RegisterIDEMenuCommand(SrcEditMenuSectionFirstStatic, 'DialogCrafterEdit',
    MenuCaption, nil, nil, DialogCrafterCommand);
end;

end.
