{ SPDX-License-Identifier: MIT

  What the IDE command does that needs no IDE: finding the statement at the
  cursor, and running "dialogcrafter --filter" on a text. Kept apart from the
  package's registration so that a console program tests it with Free Pascal
  alone.

  The statement at the cursor is made of whole lines:

  - It starts at the cursor's line and goes back while the line above does
    not end a statement. A line ends one when its last code (comments and
    blanks after it left out) is ";" or ":" (a case label alone on its
    line), or one of the words begin, then, else, do, of, try, repeat,
    finally, except, otherwise, end, asm, var, const, type, label, uses,
    interface, implementation, initialization, finalization. A blank line
    ends one too, and so does the top of the text; a line starting with end,
    until, except, finally or else starts one. Lines holding only comments
    are passed over, so that a comment just above the statement is not
    taken with it.
  - From its first line, it goes forward counting the blocks opened (begin,
    case, try, asm, repeat, record) and closed (end, until), and ends on the
    first line, the cursor's or after, out of every block it opened that
    ends with ";", or with "end" not followed by "else", or that is followed
    by a line starting with end, until, except or finally (the last statement
    of a block needs no ";"), or with else (unless the statement is an if),
    or by a blank line, or by the end of the text.
  - On a blank line or one with only comments, it is that line alone.

  So a call written over several lines is taken whole from any of its
  lines, with an if, case or while around it when it is their condition.
  Words and signs inside strings and comments count for nothing; comments
  opened on a line and closed on a later one are followed. }
unit DialogCrafterText;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils;

const
  // The name of the environment variable that gives the program to run.
  ProgramVariable = 'DIALOGCRAFTER';
  DefaultProgram = 'dialogcrafter' {$ifdef windows} + '.exe'{$endif};
  // RunFilter's status when the program could not be started.
  StatusNotStarted = -1;
  // dialogcrafter --filter's status when the window was left without
  // inserting: the text comes back unchanged.
  StatusUnchanged = 1;

type
  // Called while the program runs, between looks at its output.
  TWaitProcedure = procedure;

{ The statement at line CursorLine of Lines (both counted from 0): False when
  Lines is empty, else its first and last lines. A CursorLine out of the text
  is taken as its nearest line. }
function FindStatement(Lines: TStrings; CursorLine: Integer;
  out FirstLine, LastLine: Integer): Boolean;

{ The same on a whole text whose lines end with LF, CR LF or CR, CursorLine
  counted from 1: the statement's bytes as they stand in Text (its own line
  ends between its lines, none after the last), and where they start
  (from 1). '' with Start 0 for an empty text. }
function StatementAt(const Text: string; CursorLine: Integer;
  out Start: SizeInt): string;

{ The program to run: FromVariable (the variable DIALOGCRAFTER's value) when
  set; else dialogcrafter (dialogcrafter.exe on Windows) when PATH has it;
  else the one two folders above PackageDir when there is one there, as
  DialogCrafter's Windows folder holds it beside editors\lazarus\ (which
  PATH seldom names); else dialogcrafter, which is not found. }
function ChooseProgram(const FromVariable, PackageDir: string): string;

{ ChooseProgram with the variable DIALOGCRAFTER. }
function FilterProgramName(const PackageDir: string = ''): string;

{ Name as a path to a file: as it is when it holds a directory, else looked
  up in PATH (on Windows, with .exe added when it has no extension). '' when
  there is no such file. }
function FindProgram(const Name: string): string;

{ Runs ProgramName with Arguments, Input on its standard input, and waits for
  its end: its exit status, what it wrote on its standard output and on its
  standard error. Input is written while both outputs are read, so that no
  size of text makes the program and the caller wait on each other.
  StatusNotStarted (with a French reason in Errors) when the program is not
  found or does not start; on Unix, 128 + the signal's number when a signal
  ended it. Waiting, when given, is called every few milliseconds until the
  program ends (the IDE keeps its windows painted). }
function RunFilter(const ProgramName: string; const Arguments: array of string;
  const Input: string; out Output, Errors: string;
  Waiting: TWaitProcedure = nil): Integer;

{ What to tell the user when RunFilter gave Status (not 0): the first line
  of Errors, or the reason when there is none. }
function FailureMessage(Status: Integer; const Errors: string): string;

implementation

uses
  {$ifdef unix}BaseUnix,{$endif}
  Pipes, Process;

type
  TCommentState = (csNone, csBrace, csParenStar);

  TLineInfo = record
    Blank: Boolean;      // nothing but spaces, outside any comment
    HasCode: Boolean;    // something other than spaces and comments
    FirstWord: string;   // lower case; '' when the code does not start with a word
    LastWord: string;    // lower case; '' when the code does not end with a word
    LastChar: Char;      // the code's last character
    Depth: Integer;      // blocks opened less blocks closed on the line
  end;
  TLineInfos = array of TLineInfo;

function IsWordChar(C: Char): Boolean; inline;
begin
  Result := C in ['A'..'Z', 'a'..'z', '0'..'9', '_'];
end;

function AnalyseLine(const Line: string; var State: TCommentState): TLineInfo;
var
  I, Len, WordStart: Integer;
  W: string;
  Escaped, FirstToken: Boolean;
begin
  Result.Blank := (State = csNone) and (Trim(Line) = '');
  Result.HasCode := False;
  Result.FirstWord := '';
  Result.LastWord := '';
  Result.LastChar := #0;
  Result.Depth := 0;
  FirstToken := True;
  Len := Length(Line);
  I := 1;
  while I <= Len do
  begin
    case State of
      csBrace:
        begin
          if Line[I] = '}' then
            State := csNone;
          Inc(I);
          Continue;
        end;
      csParenStar:
        begin
          if (Line[I] = '*') and (I < Len) and (Line[I + 1] = ')') then
          begin
            State := csNone;
            Inc(I);
          end;
          Inc(I);
          Continue;
        end;
    end;
    case Line[I] of
      ' ', #9, #12:
        Inc(I);
      '{':
        begin
          State := csBrace;
          Inc(I);
        end;
      '(':
        if (I < Len) and (Line[I + 1] = '*') then
        begin
          State := csParenStar;
          Inc(I, 2);
        end
        else
        begin
          Result.HasCode := True;
          Result.LastWord := '';
          Result.LastChar := '(';
          FirstToken := False;
          Inc(I);
        end;
      '/':
        if (I < Len) and (Line[I + 1] = '/') then
          Break
        else
        begin
          Result.HasCode := True;
          Result.LastWord := '';
          Result.LastChar := '/';
          FirstToken := False;
          Inc(I);
        end;
      '''':
        begin
          // A string, to its closing quote or the end of the line; a doubled
          // quote is an empty string next to it, which comes to the same.
          Inc(I);
          while (I <= Len) and (Line[I] <> '''') do
            Inc(I);
          Inc(I);
          Result.HasCode := True;
          Result.LastWord := '';
          Result.LastChar := '''';
          FirstToken := False;
        end;
      'A'..'Z', 'a'..'z', '0'..'9', '_':
        begin
          // A word escaped with & (&begin) is an identifier, not a keyword.
          Escaped := (I > 1) and (Line[I - 1] = '&');
          WordStart := I;
          while (I <= Len) and IsWordChar(Line[I]) do
            Inc(I);
          W := LowerCase(Copy(Line, WordStart, I - WordStart));
          if Escaped then
            W := '&' + W;
          if FirstToken then
            Result.FirstWord := W;
          FirstToken := False;
          Result.HasCode := True;
          Result.LastWord := W;
          Result.LastChar := Line[I - 1];
          if (W = 'begin') or (W = 'case') or (W = 'try') or (W = 'asm') or
            (W = 'repeat') or (W = 'record') then
            Inc(Result.Depth)
          else if (W = 'end') or (W = 'until') then
            Dec(Result.Depth);
        end;
    else
      begin
        Result.HasCode := True;
        Result.LastWord := '';
        Result.LastChar := Line[I];
        FirstToken := False;
        Inc(I);
      end;
    end;
  end;
end;

function AnalyseLines(Lines: TStrings; Count: Integer): TLineInfos;
var
  I: Integer;
  State: TCommentState;
begin
  Result := nil;
  SetLength(Result, Count);
  State := csNone;
  for I := 0 to Count - 1 do
    Result[I] := AnalyseLine(Lines[I], State);
end;

function EndsStatement(const Info: TLineInfo): Boolean;
const
  Ends: array[0..20] of string = ('begin', 'then', 'else', 'do', 'of', 'try',
    'repeat', 'finally', 'except', 'otherwise', 'end', 'asm', 'var', 'const',
    'type', 'label', 'uses', 'interface', 'implementation', 'initialization',
    'finalization');
var
  W: string;
begin
  if Info.Blank then
    Exit(True);
  if not Info.HasCode then
    Exit(False);
  if Info.LastChar in [';', ':'] then
    Exit(True);
  for W in Ends do
    if Info.LastWord = W then
      Exit(True);
  Result := False;
end;

{ Whether the line's first word closes what comes before it. }
function ClosesBefore(const W: string): Boolean;
begin
  Result := (W = 'end') or (W = 'until') or (W = 'except') or (W = 'finally');
end;

function StartsStatement(const Info: TLineInfo): Boolean;
begin
  Result := ClosesBefore(Info.FirstWord) or (Info.FirstWord = 'else');
end;

function FindStatement(Lines: TStrings; CursorLine: Integer;
  out FirstLine, LastLine: Integer): Boolean;
var
  Infos: TLineInfos;
  Count, I, Next, Depth: Integer;
  IsIf: Boolean;
  W: string;
begin
  FirstLine := 0;
  LastLine := 0;
  Count := Lines.Count;
  if Count = 0 then
    Exit(False);
  Result := True;
  if CursorLine < 0 then
    CursorLine := 0
  else if CursorLine >= Count then
    CursorLine := Count - 1;
  FirstLine := CursorLine;
  LastLine := CursorLine;

  // The lines past the cursor's are looked at only as far as the statement
  // goes, but the comment a line starts in depends on all those before it.
  Infos := AnalyseLines(Lines, Count);
  if not Infos[CursorLine].HasCode then
    Exit;

  // Back to the line after one that ends a statement, then forward over the
  // lines of comments that follow it.
  I := CursorLine;
  while (I > 0) and not EndsStatement(Infos[I - 1]) and
    not StartsStatement(Infos[I]) do
    Dec(I);
  while not Infos[I].HasCode do
    Inc(I);
  FirstLine := I;

  IsIf := Infos[FirstLine].FirstWord = 'if';
  Depth := 0;
  I := FirstLine;
  while True do
  begin
    Inc(Depth, Infos[I].Depth);
    if (I >= CursorLine) and (Depth <= 0) then
    begin
      if Infos[I].HasCode and (Infos[I].LastChar = ';') then
        Break;
      Next := I + 1;
      while (Next < Count) and not Infos[Next].HasCode and not Infos[Next].Blank do
        Inc(Next);
      if (Next >= Count) or Infos[Next].Blank then
        Break;
      W := Infos[Next].FirstWord;
      if (Infos[I].LastWord = 'end') and (W <> 'else') then
        Break;
      if ClosesBefore(W) or ((W = 'else') and not IsIf) then
        Break;
    end;
    if I = Count - 1 then
      Break;
    Inc(I);
  end;
  // A statement that goes on to lines of comments ends with its last code.
  while (I > FirstLine) and not Infos[I].HasCode do
    Dec(I);
  LastLine := I;
end;

function StatementAt(const Text: string; CursorLine: Integer;
  out Start: SizeInt): string;
var
  Lines: TStringList;
  Starts, Ends: array of SizeInt; // each line's first byte, and the byte after its last
  I, Len, LineStart: SizeInt;
  FirstLine, LastLine: Integer;
begin
  Result := '';
  Start := 0;
  Starts := nil;
  Ends := nil;
  Lines := TStringList.Create;
  try
    Len := Length(Text);
    LineStart := 1;
    I := 1;
    while I <= Len do
    begin
      if Text[I] in [#10, #13] then
      begin
        Lines.Add(Copy(Text, LineStart, I - LineStart));
        SetLength(Starts, Lines.Count);
        SetLength(Ends, Lines.Count);
        Starts[Lines.Count - 1] := LineStart;
        Ends[Lines.Count - 1] := I;
        if (Text[I] = #13) and (I < Len) and (Text[I + 1] = #10) then
          Inc(I);
        LineStart := I + 1;
      end;
      Inc(I);
    end;
    if LineStart <= Len then
    begin
      Lines.Add(Copy(Text, LineStart, Len - LineStart + 1));
      SetLength(Starts, Lines.Count);
      SetLength(Ends, Lines.Count);
      Starts[Lines.Count - 1] := LineStart;
      Ends[Lines.Count - 1] := Len + 1;
    end;
    if not FindStatement(Lines, CursorLine - 1, FirstLine, LastLine) then
      Exit;
    Start := Starts[FirstLine];
    Result := Copy(Text, Start, Ends[LastLine] - Start);
  finally
    Lines.Free;
  end;
end;

function ChooseProgram(const FromVariable, PackageDir: string): string;
var
  Beside: string;
begin
  if FromVariable <> '' then
    Exit(FromVariable);
  Result := DefaultProgram;
  if (FindProgram(Result) = '') and (PackageDir <> '') then
  begin
    Beside := ExpandFileName(IncludeTrailingPathDelimiter(PackageDir) + '..' +
      PathDelim + '..' + PathDelim + DefaultProgram);
    if FileExists(Beside) then
      Result := Beside;
  end;
end;

function FilterProgramName(const PackageDir: string): string;
begin
  Result := ChooseProgram(GetEnvironmentVariable(ProgramVariable), PackageDir);
end;

function FindProgram(const Name: string): string;
var
  Candidate: string;
begin
  Result := '';
  if Name = '' then
    Exit;
  Candidate := Name;
  {$ifdef windows}
  if ExtractFileExt(Candidate) = '' then
    Candidate := Candidate + '.exe';
  {$endif}
  if (Pos('/', Candidate) > 0) {$ifdef windows} or (Pos('\', Candidate) > 0)
    or (Pos(':', Candidate) > 0){$endif} then
  begin
    if FileExists(Candidate) then
      Result := ExpandFileName(Candidate);
  end
  else
    // Never the working directory: the IDE's is the project's, and a file
    // there is not the program the user installed.
    Result := FileSearch(Candidate, GetEnvironmentVariable('PATH'), False);
  if (Result <> '') and DirectoryExists(Result) then
    Result := '';
end;

type
  { Writes the text to the program's standard input and closes it, on a
    thread of its own: the calling thread reads meanwhile. }
  TInputWriter = class(TThread)
  private
    FProcess: TProcess;
    FText: string;
  protected
    procedure Execute; override;
  public
    constructor Create(AProcess: TProcess; const AText: string);
  end;

constructor TInputWriter.Create(AProcess: TProcess; const AText: string);
begin
  FProcess := AProcess;
  FText := AText;
  inherited Create(False);
end;

procedure TInputWriter.Execute;
const
  Chunk = 65536;
var
  Done, Written, Size: SizeInt;
begin
  Done := 0;
  while Done < Length(FText) do
  begin
    Size := Length(FText) - Done;
    if Size > Chunk then
      Size := Chunk;
    // A program that ends without reading it all closes the pipe: the write
    // fails, and the rest is not sent.
    Written := FProcess.Input.Write(FText[Done + 1], Size);
    if Written <= 0 then
      Break;
    Inc(Done, Written);
  end;
  FProcess.CloseInput;
end;

{ Moves what the pipe holds now to the end of Buffer; False when it held
  nothing. }
function Drain(Pipe: TInputPipeStream; Buffer: TMemoryStream): Boolean;
var
  Available: DWord;
  Got, Old: Int64;
begin
  Result := False;
  repeat
    Available := Pipe.NumBytesAvailable;
    if Available = 0 then
      Break;
    Old := Buffer.Size;
    Buffer.Size := Old + Available;
    Got := Pipe.Read((PByte(Buffer.Memory) + Old)^, Available);
    if Got < 0 then
      Got := 0;
    Buffer.Size := Old + Got;
    if Got = 0 then
      Break;
    Result := True;
  until False;
end;

function StreamText(Buffer: TMemoryStream): string;
begin
  Result := '';
  SetLength(Result, Buffer.Size);
  if Buffer.Size > 0 then
    Move(Buffer.Memory^, Result[1], Buffer.Size);
end;

function RunFilter(const ProgramName: string; const Arguments: array of string;
  const Input: string; out Output, Errors: string;
  Waiting: TWaitProcedure): Integer;
var
  Path, Arg: string;
  P: TProcess;
  Writer: TInputWriter;
  OutBuffer, ErrBuffer: TMemoryStream;
  Moved: Boolean;
  {$ifdef unix}
  Ignore, Previous: SigActionRec;
  Status: cint;
  {$endif}
begin
  Output := '';
  Errors := '';
  Path := FindProgram(ProgramName);
  if Path = '' then
  begin
    Errors := Format('Programme « %s » introuvable : installez DialogCrafter ' +
      'ou donnez son chemin dans la variable d''environnement %s.',
      [ProgramName, ProgramVariable]);
    Exit(StatusNotStarted);
  end;

  {$ifdef unix}
  // Writing to a program that has ended raises SIGPIPE, which would end the
  // IDE: ignored while the program runs, so that the write fails instead.
  Ignore := Default(SigActionRec);
  Ignore.sa_handler := SigActionHandler(SIG_IGN);
  fpSigAction(SIGPIPE, @Ignore, @Previous);
  {$endif}
  Writer := nil;
  OutBuffer := TMemoryStream.Create;
  ErrBuffer := TMemoryStream.Create;
  P := TProcess.Create(nil);
  try
    P.Executable := Path;
    for Arg in Arguments do
      P.Parameters.Add(Arg);
    P.Options := [poUsePipes];
    try
      P.Execute;
    except
      on E: Exception do
      begin
        Errors := Format('Impossible de lancer « %s » : %s', [Path, E.Message]);
        Exit(StatusNotStarted);
      end;
    end;
    Writer := TInputWriter.Create(P, Input);
    repeat
      Moved := Drain(P.Output, OutBuffer);
      if Drain(P.Stderr, ErrBuffer) then
        Moved := True;
      if not Moved then
      begin
        if not P.Running then
          Break;
        if Assigned(Waiting) then
          Waiting;
        Sleep(2);
      end;
    until False;
    // What it wrote before ending is all in the pipes now.
    while Drain(P.Output, OutBuffer) do;
    while Drain(P.Stderr, ErrBuffer) do;
    Writer.WaitFor;
    {$ifdef unix}
    Status := P.ExitStatus;
    if wifexited(Status) then
      Result := wexitstatus(Status)
    else if wifsignaled(Status) then
      Result := 128 + wtermsig(Status)
    else
      Result := StatusNotStarted;
    {$else}
    Result := P.ExitCode;
    {$endif}
    Output := StreamText(OutBuffer);
    Errors := StreamText(ErrBuffer);
  finally
    Writer.Free;
    P.Free;
    OutBuffer.Free;
    ErrBuffer.Free;
    {$ifdef unix}
    fpSigAction(SIGPIPE, @Previous, nil);
    {$endif}
  end;
end;

function FailureMessage(Status: Integer; const Errors: string): string;
var
  I: Integer;
begin
  if Status = StatusUnchanged then
    Exit('DialogCrafter n''a rien changé.');
  Result := Errors;
  for I := 1 to Length(Result) do
    if Result[I] in [#10, #13] then
    begin
      SetLength(Result, I - 1);
      Break;
    end;
  Result := Trim(Result);
  if Result = '' then
    Result := Format('DialogCrafter s''est terminé avec le code %d sans rien changer.',
      [Status]);
end;

end.
