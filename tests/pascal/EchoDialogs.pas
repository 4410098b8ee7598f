// SPDX-License-Identifier: MIT
// MessageDlg and Application.MessageBox as the generated source calls them,
// with the types and constants it names (their values those of the Windows
// and Delphi units), printing what they are given in place of a dialog.
//
// The unit states no mode: it is compiled in the mode of the program that
// uses it (-M), so that String is UnicodeString beside a Delphi 2009 source
// and an AnsiString holding UTF-8 beside a Lazarus one. A text is printed as
// it arrives, each UTF-16 code unit or each byte in upper-case hexadecimal,
// '-' when it is empty, 'nil' for no text at all.
//
// What a call prints, one line:
//   D <Ord(DlgType)> <buttons as a bit mask of their ordinals> <HelpCtx> <button count> <Msg>
//   B <Flags> <button count> <Text> <Caption>
// The dialog answers as if the button `Press` (from the left, Help apart)
// were pressed; past the last one it answers -1.
unit EchoDialogs;

interface

type
  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
    mbYesToAll, mbHelp, mbClose);
  TMsgDlgButtons = set of TMsgDlgBtn;

const
  mbYesNo = [mbYes, mbNo];
  mbYesNoCancel = [mbYes, mbNo, mbCancel];
  mbOKCancel = [mbOK, mbCancel];
  mbAbortRetryIgnore = [mbAbort, mbRetry, mbIgnore];
  mbAbortIgnore = [mbAbort, mbIgnore];

  mrNone = 0; mrOk = 1; mrCancel = 2; mrAbort = 3; mrRetry = 4; mrIgnore = 5; mrYes = 6;
  mrNo = 7; mrAll = 8; mrNoToAll = 9; mrYesToAll = 10; mrClose = 11;

  IDOK = 1; IDCANCEL = 2; IDABORT = 3; IDRETRY = 4; IDIGNORE = 5; IDYES = 6; IDNO = 7;
  IDCLOSE = 8; IDHELP = 9; IDTRYAGAIN = 10; IDCONTINUE = 11;

  MB_OK = $0; MB_OKCANCEL = $1; MB_ABORTRETRYIGNORE = $2; MB_YESNOCANCEL = $3; MB_YESNO = $4;
  MB_RETRYCANCEL = $5; MB_CANCELTRYCONTINUE = $6;
  MB_ICONHAND = $10; MB_ICONQUESTION = $20; MB_ICONEXCLAMATION = $30; MB_ICONASTERISK = $40;
  MB_ICONSTOP = MB_ICONHAND; MB_ICONERROR = MB_ICONHAND; MB_ICONWARNING = MB_ICONEXCLAMATION;
  MB_ICONINFORMATION = MB_ICONASTERISK;
  MB_DEFBUTTON1 = $0; MB_DEFBUTTON2 = $100; MB_DEFBUTTON3 = $200; MB_DEFBUTTON4 = $300;
  MB_HELP = $4000;

type
  TApplication = class
    function MessageBox(const Text, Caption: PChar; Flags: Longint = MB_OK): Integer;
  end;

var
  Application: TApplication;
  Press: Integer;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;

// Prints "G <Position>": the branch of the button at that place ran.
procedure Branch(const Position: string);

implementation

const
  Digits: array[0..15] of Char = ('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B',
    'C', 'D', 'E', 'F');

// The code units from P on, Count of them.
function Units(P: PChar; Count: SizeInt): string;
var
  I, K, Width: SizeInt;
  Value: Cardinal;
begin
  if Count = 0 then
    Exit('-');
  Width := 2 * SizeOf(Char);
  SetLength(Result, Width * Count);
  for I := 0 to Count - 1 do begin
    Value := Ord(P[I]);
    for K := Width downto 1 do begin
      Result[I * Width + K] := Digits[Value and 15];
      Value := Value shr 4;
    end;
  end;
end;

function TextUnits(P: PChar): string;
var
  Count: SizeInt;
begin
  if P = nil then
    Exit('nil');
  Count := 0;
  while P[Count] <> #0 do
    Inc(Count);
  Result := Units(P, Count);
end;

function Answer(const Results: array of Integer): Integer;
begin
  Write(' ', Length(Results));
  if (Press >= 0) and (Press < Length(Results)) then
    Result := Results[Press]
  else
    Result := -1;
end;

function ButtonResult(B: TMsgDlgBtn): Integer;
begin
  case B of
    mbYes: Result := mrYes;
    mbNo: Result := mrNo;
    mbOK: Result := mrOk;
    mbCancel: Result := mrCancel;
    mbAbort: Result := mrAbort;
    mbRetry: Result := mrRetry;
    mbIgnore: Result := mrIgnore;
    mbAll: Result := mrAll;
    mbNoToAll: Result := mrNoToAll;
    mbYesToAll: Result := mrYesToAll;
    mbClose: Result := mrClose;
  else
    Result := mrNone;
  end;
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;
var
  B: TMsgDlgBtn;
  Results: array of Integer;
  Mask: Integer;
begin
  Mask := 0;
  Results := nil;
  for B in Buttons do begin
    Mask := Mask or (1 shl Ord(B));
    if B <> mbHelp then begin
      SetLength(Results, Length(Results) + 1);
      Results[High(Results)] := ButtonResult(B);
    end;
  end;
  Write('D ', Ord(DlgType), ' ', Mask, ' ', HelpCtx);
  Result := Answer(Results);
  Writeln(' ', Units(PChar(Msg), Length(Msg)));
end;

function TApplication.MessageBox(const Text, Caption: PChar; Flags: Longint): Integer;
begin
  Write('B ', Flags);
  case Flags and $F of
    MB_OK: Result := Answer([IDOK]);
    MB_OKCANCEL: Result := Answer([IDOK, IDCANCEL]);
    MB_ABORTRETRYIGNORE: Result := Answer([IDABORT, IDRETRY, IDIGNORE]);
    MB_YESNOCANCEL: Result := Answer([IDYES, IDNO, IDCANCEL]);
    MB_YESNO: Result := Answer([IDYES, IDNO]);
    MB_RETRYCANCEL: Result := Answer([IDRETRY, IDCANCEL]);
    MB_CANCELTRYCONTINUE: Result := Answer([IDCANCEL, IDTRYAGAIN, IDCONTINUE]);
  else
    Result := Answer([]);
  end;
  Writeln(' ', TextUnits(Text), ' ', TextUnits(Caption));
end;

procedure Branch(const Position: string);
begin
  Writeln('G ', Position);
end;

initialization
{$ifndef FPC_UNICODESTRINGS}
  // As LazUtils sets it in every Lazarus program: String holds UTF-8.
  SetMultiByteConversionCodePage(CP_UTF8);
{$endif}
  Application := TApplication.Create;

finalization
  Application.Free;
end.
