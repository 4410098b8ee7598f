{ SPDX-License-Identifier: MIT

  Tests of the IDE command's text logic and of running the filter, outside
  the IDE. Run with no display, DIALOGCRAFTER naming the program to test and
  a scratch folder as its parameter; ends with status 1 when a check fails. }
program test_dialogcraftertext;

{$mode objfpc}{$H+}

uses
  {$ifdef unix}cthreads, BaseUnix,{$endif}
  Classes, SysUtils, DialogCrafterText;

var
  Failures: Integer = 0;
  Checks: Integer = 0;

procedure Check(Ok: Boolean; const What: string);
begin
  Inc(Checks);
  if not Ok then
  begin
    Inc(Failures);
    WriteLn('ÉCHEC : ', What);
  end;
end;

function Shown(const S: string): string;
var
  I: Integer;
begin
  Result := StringReplace(StringReplace(S, #13, '\r', [rfReplaceAll]),
    #10, '\n', [rfReplaceAll]);
  if Length(Result) > 200 then
  begin
    // Not within a character's UTF-8 bytes.
    I := 200;
    while (I < Length(Result)) and (Ord(Result[I + 1]) and $C0 = $80) do
      Inc(I);
    Result := Copy(Result, 1, I) + '…';
  end;
end;

const
  // A unit as a project has it; the line numbers in the table below are its.
  UnitLines: array[1..49] of string = (
    'unit Principale;',                                                      // 1
    '',                                                                      // 2
    'interface',                                                             // 3
    '',                                                                      // 4
    'uses',                                                                  // 5
    '  Classes, SysUtils, Dialogs;',                                         // 6
    '',                                                                      // 7
    'implementation',                                                        // 8
    '',                                                                      // 9
    'procedure TFormPrincipale.BoutonClick(Sender: TObject);',               // 10
    'var',                                                                   // 11
    '  Reponse: Integer;',                                                   // 12
    'begin',                                                                 // 13
    '  ShowMessage(''Début'');',                                             // 14
    '  MessageDlg(''Fichier enregistré.'', mtInformation, [mbOK], 0);',      // 15
    '  // Demande avant de quitter',                                         // 16
    '  Reponse := MessageDlg(''Voulez-vous enregistrer ?'',',                // 17
    '    mtConfirmation, [mbYes, mbNo, mbCancel],',                          // 18
    '    0);',                                                               // 19
    '  if MessageDlg(''Supprimer « '' + Nom + '' » ? (oui; non)'', mtWarning,', // 20
    '       [mbYes, mbNo], 0) = mrYes then',                                 // 21
    '    DeleteFile(Nom);',                                                  // 22
    '',                                                                      // 23
    '  case Mode of',                                                        // 24
    '    1: MessageDlg(''Un'', mtInformation, [mbOK], 0);',                  // 25
    '    2:',                                                                // 26
    '      begin',                                                           // 27
    '        Application.MessageBox(''Deux ; trois then'', ''Titre'', // fin ;', // 28
    '          MB_OK);',                                                     // 29
    '      end;',                                                            // 30
    '  else',                                                                // 31
    '    MessageDlg(''Autre'', mtError, [mbOK], 0)',                         // 32
    '  end;',                                                                // 33
    '  IF MessageDlg(''Bonjour'', mtWarning, [mbYes, mbNo], 0) = mrYES then begin', // 34
    '    {ici le code pour le bouton gauche enfoncé}',                       // 35
    '    end',                                                               // 36
    'else begin',                                                            // 37
    '    {ici le code pour le bouton droit enfoncé}',                        // 38
    '    end;',                                                              // 39
    '  if Modifie then',                                                     // 40
    '    MessageDlg(''Modifié'', mtInformation, [mbOK], 0)',                 // 41
    '  else',                                                                // 42
    '    Close;',                                                            // 43
    '  { une remarque ;',                                                    // 44
    '    sur deux lignes then }',                                            // 45
    '  MessageDlg(''Fin'', mtInformation, [mbOK], 0)',                       // 46
    'end;',                                                                  // 47
    '',                                                                      // 48
    'end.');                                                                 // 49

type
  TStatementCase = record
    Cursor, First, Last: Integer;
    What: string;
  end;

const
  StatementCases: array[0..33] of TStatementCase = (
    (Cursor: 1; First: 1; Last: 1; What: 'la première ligne de l''unité'),
    (Cursor: 6; First: 6; Last: 6; What: 'la liste des unités utilisées'),
    (Cursor: 10; First: 10; Last: 10; What: 'l''en-tête d''une méthode'),
    (Cursor: 13; First: 13; Last: 47; What: 'le begin d''un bloc : le bloc entier'),
    (Cursor: 15; First: 15; Last: 15; What: 'un appel sur une ligne'),
    (Cursor: 16; First: 16; Last: 16; What: 'une ligne de commentaire seule'),
    (Cursor: 17; First: 17; Last: 19; What: 'un appel sur trois lignes, 1re'),
    (Cursor: 18; First: 17; Last: 19; What: 'un appel sur trois lignes, 2e'),
    (Cursor: 19; First: 17; Last: 19; What: 'un appel sur trois lignes, 3e'),
    (Cursor: 20; First: 20; Last: 22; What: 'un if autour de l''appel, 1re ligne'),
    (Cursor: 21; First: 20; Last: 22; What: 'un if autour de l''appel, 2e ligne'),
    (Cursor: 22; First: 22; Last: 22; What: 'l''instruction après then'),
    (Cursor: 23; First: 23; Last: 23; What: 'une ligne vide'),
    (Cursor: 25; First: 25; Last: 25; What: 'une branche de case'),
    (Cursor: 26; First: 26; Last: 30; What: 'une étiquette de case seule, avec son bloc'),
    (Cursor: 28; First: 28; Last: 29; What: 'dans begin..end, chaîne et commentaire avec ;'),
    (Cursor: 29; First: 28; Last: 29; What: 'dans begin..end, 2e ligne'),
    (Cursor: 32; First: 32; Last: 32; What: 'la dernière instruction sans ; avant end'),
    (Cursor: 34; First: 34; Last: 39; What: 'la forme if engendrée, entière'),
    (Cursor: 35; First: 35; Last: 35; What: 'un commentaire dans la forme if'),
    (Cursor: 41; First: 41; Last: 41; What: 'la branche then sans ; avant else'),
    (Cursor: 40; First: 40; Last: 43; What: 'un if..then..else sans begin'),
    (Cursor: 45; First: 45; Last: 45; What: 'dans un commentaire sur deux lignes'),
    (Cursor: 46; First: 46; Last: 46; What: 'après un commentaire sur deux lignes qui contient ; et then'),
    (Cursor: 49; First: 49; Last: 49; What: 'la dernière ligne'),
    (Cursor: 0; First: 1; Last: 1; What: 'un curseur avant le texte'),
    (Cursor: 80; First: 49; Last: 49; What: 'un curseur après le texte'),
    (Cursor: 31; First: 31; Last: 32; What: 'le else d''un case'),
    (Cursor: 12; First: 12; Last: 12; What: 'une déclaration de variable'),
    (Cursor: 14; First: 14; Last: 14; What: 'l''instruction avant l''appel'),
    (Cursor: 43; First: 43; Last: 43; What: 'la branche else'),
    (Cursor: 47; First: 47; Last: 47; What: 'le end de la méthode'),
    (Cursor: 33; First: 33; Last: 33; What: 'le end d''un case'),
    (Cursor: 42; First: 42; Last: 43; What: 'le else d''un if'));

function JoinLines(const Lines: array of string; First, Last: Integer;
  const LineEnd: string): string;
var
  I: Integer;
begin
  Result := '';
  for I := First to Last do
  begin
    if I > First then
      Result := Result + LineEnd;
    Result := Result + Lines[I];
  end;
end;

procedure TestStatementsInUnit;
const
  Ends: array[0..2] of string = (#10, #13#10, #13);
  EndNames: array[0..2] of string = ('LF', 'CR LF', 'CR');
var
  C: TStatementCase;
  Text, Got, Expected: string;
  Start, ExpectedStart: SizeInt;
  E, I: Integer;
begin
  for E := Low(Ends) to High(Ends) do
  begin
    // The unit ends with a line end, as files saved by the IDE do.
    Text := JoinLines(UnitLines, 0, High(UnitLines) - 1, Ends[E]) + Ends[E];
    for C in StatementCases do
    begin
      Got := StatementAt(Text, C.Cursor, Start);
      // The array counts from 0, the table from 1.
      Expected := JoinLines(UnitLines, C.First - 1, C.Last - 1, Ends[E]);
      ExpectedStart := 1;
      for I := Low(UnitLines) to C.First - 1 do
        Inc(ExpectedStart, Length(UnitLines[I]) + Length(Ends[E]));
      Check((Got = Expected) and (Start = ExpectedStart),
        Format('%s (%s, ligne %d) : attendu [%s] en %d, obtenu [%s] en %d',
        [C.What, EndNames[E], C.Cursor, Shown(Expected), ExpectedStart,
        Shown(Got), Start]));
    end;
  end;
end;

procedure TestStatementsInFragments;
type
  TFragmentCase = record
    Text: string;
    Cursor: Integer;
    Expected: string;
    What: string;
  end;
const
  Cases: array[0..9] of TFragmentCase = (
    (Text: ''; Cursor: 1; Expected: ''; What: 'un texte vide'),
    (Text: '  MessageDlg(''a'','#13#10'    mtInformation, [mbOK], 0);';
     Cursor: 2; Expected: '  MessageDlg(''a'','#13#10'    mtInformation, [mbOK], 0);';
     What: 'un appel en tête de texte, sans fin de ligne'),
    (Text: 'begin'#10'  Application.MessageBox(''Texte'','#10'    ''Titre'', MB_OK)'#10'end;'#10;
     Cursor: 3; Expected: '  Application.MessageBox(''Texte'','#10'    ''Titre'', MB_OK)';
     What: 'le dernier appel d''un bloc, sans ;'),
    (Text: 'begin'#10'  MessageDlg(''a'','#10#10'    mtInformation, [mbOK], 0);'#10'end;';
     Cursor: 2; Expected: '  MessageDlg(''a'',';
     What: 'une ligne vide arrête l''instruction'),
    (Text: '  X := 1;'#10'  {$IFDEF DEBUG}'#10'  MessageDlg(''a'', mtInformation, [mbOK], 0);'#10'  {$ENDIF}';
     Cursor: 3; Expected: '  MessageDlg(''a'', mtInformation, [mbOK], 0);';
     What: 'entre deux directives'),
    (Text: '  while MessageDlg(''Encore ?'', mtConfirmation, [mbYes, mbNo], 0) = mrYes do'#10'    Inc(N);'#10'  Done;';
     Cursor: 1; Expected: '  while MessageDlg(''Encore ?'', mtConfirmation, [mbYes, mbNo], 0) = mrYes do'#10'    Inc(N);';
     What: 'un while autour de l''appel'),
    (Text: '  repeat'#10'    R := MessageDlg(''Encore ?'','#10'      mtConfirmation, [mbYes, mbNo], 0)'#10'  until R = mrNo;';
     Cursor: 2; Expected: '    R := MessageDlg(''Encore ?'','#10'      mtConfirmation, [mbYes, mbNo], 0)';
     What: 'la dernière instruction d''un repeat'),
    (Text: '  try'#10'    MessageDlg(''a'', mtInformation, [mbOK], 0)'#10'  finally'#10'    Free;'#10'  end;';
     Cursor: 2; Expected: '    MessageDlg(''a'', mtInformation, [mbOK], 0)';
     What: 'la dernière instruction d''un try'),
    (Text: '  (* case A of *) MessageDlg(''(* pas un commentaire'','#10'    mtInformation, [mbOK], 0); (* fin'#10'  then *)';
     Cursor: 2; Expected: '  (* case A of *) MessageDlg(''(* pas un commentaire'','#10'    mtInformation, [mbOK], 0); (* fin';
     What: 'des commentaires (* *) et une chaîne qui en ouvre un'),
    (Text: '  X := 1;'#10'  MessageDlg(''Voir http://exemple.fr { ; '','#10'    mtInformation, [mbOK], 0);'#10'  Y := 2;';
     Cursor: 3; Expected: '  MessageDlg(''Voir http://exemple.fr { ; '','#10'    mtInformation, [mbOK], 0);';
     What: 'une chaîne qui contient //, { et ;'));
var
  C: TFragmentCase;
  Got: string;
  Start: SizeInt;
begin
  for C in Cases do
  begin
    Got := StatementAt(C.Text, C.Cursor, Start);
    Check(Got = C.Expected, Format('%s : attendu [%s], obtenu [%s]',
      [C.What, Shown(C.Expected), Shown(Got)]));
    if C.Text = '' then
      Check(Start = 0, 'un texte vide : aucune position');
  end;
end;

{ The lines as the IDE's editor holds them: a TStrings, counted from 0. }
procedure TestFindStatementOnLines;
var
  Lines: TStringList;
  First, Last: Integer;
begin
  Lines := TStringList.Create;
  try
    Check(not FindStatement(Lines, 0, First, Last), 'aucune ligne : pas d''instruction');
    Lines.Add('begin');
    Lines.Add('  MessageDlg(''a'',');
    Lines.Add('    mtInformation, [mbOK], 0);');
    Lines.Add('end;');
    Check(FindStatement(Lines, 2, First, Last) and (First = 1) and (Last = 2),
      Format('lignes de l''éditeur : attendu 1..2, obtenu %d..%d', [First, Last]));
  finally
    Lines.Free;
  end;
end;

function ReadWholeFile(const Name: string): string;
var
  F: TFileStream;
begin
  Result := '';
  F := TFileStream.Create(Name, fmOpenRead);
  try
    SetLength(Result, F.Size);
    if F.Size > 0 then
      F.ReadBuffer(Result[1], F.Size);
  finally
    F.Free;
  end;
end;

{ A unit of about Size bytes, its lines ending with LineEnd. }
function LargeUnit(Size: Integer; const LineEnd: string): string;
var
  Line: string;
  I: Integer;
begin
  Result := '';
  I := 0;
  while Length(Result) < Size do
  begin
    Line := Format('  MessageDlg(''Message %d : « é » ; then'', mtInformation, [mbOK], 0);',
      [I]);
    Result := Result + Line + LineEnd;
    Inc(I);
  end;
end;

procedure TestRealFilterWithoutDisplay;
type
  TFilterCase = record
    Text: string;
    What: string;
  end;
var
  Cases: array[0..3] of TFilterCase;
  C: TFilterCase;
  Output, Errors: string;
  Status: Integer;
begin
  Cases[0].Text := '  MessageDlg(''Bonjour'', mtWarning, [mbYes, mbNo], 0);';
  Cases[0].What := 'un appel';
  // Windows-1252 bytes (é, «), as in a unit saved by an older IDE.
  Cases[1].Text := '  MessageDlg(''D'#$E9'j'#$E0' '#$AB' ici '#$BB''','#13#10 +
    '    mtInformation, [mbOK], 0);'#13#10;
  Cases[1].What := 'CR LF et Windows-1252';
  Cases[2].Text := LargeUnit(3 * 1024 * 1024, #10);
  Cases[2].What := 'un texte de 3 Mo';
  Cases[3].Text := '';
  Cases[3].What := 'une sélection vide';
  for C in Cases do
  begin
    Status := RunFilter(FilterProgramName, ['--filter'], C.Text, Output, Errors);
    Check(Status = 69, Format('%s : sans écran, état 69 attendu, obtenu %d (%s)',
      [C.What, Status, Shown(Errors)]));
    Check(Output = C.Text, Format('%s : le texte doit revenir tel quel (%d octets envoyés, %d reçus)',
      [C.What, Length(C.Text), Length(Output)]));
    Check((FailureMessage(Status, Errors) <> '') and
      (Pos(#10, FailureMessage(Status, Errors)) = 0) and
      (Pos(FailureMessage(Status, Errors), Errors) > 0),
      Format('%s : le message est la première ligne de l''erreur, obtenu [%s] de [%s]',
      [C.What, Shown(FailureMessage(Status, Errors)), Shown(Errors)]));
  end;
  Status := RunFilter(FilterProgramName, ['--pas-une-option'], 'x', Output, Errors);
  Check((Status = 64) and (Output = ''),
    Format('une option fausse : état 64 sans sortie attendu, obtenu %d [%s]', [Status, Shown(Output)]));
end;

{$ifdef unix}
procedure TestHostilePrograms;
var
  Text, Output, Errors: string;
  Status: Integer;
begin
  // Writes 3 MB on its error output before reading a byte: a caller that
  // wrote everything before reading would wait for ever.
  Text := LargeUnit(3 * 1024 * 1024, #13#10);
  Status := RunFilter('sh', ['-c', 'head -c 3000000 /dev/zero >&2; cat'], Text,
    Output, Errors);
  Check((Status = 0) and (Output = Text) and (Length(Errors) = 3000000),
    Format('erreur abondante avant lecture : état %d, %d/%d octets, %d d''erreur',
    [Status, Length(Output), Length(Text), Length(Errors)]));

  // Ends without reading 4 MB: the write fails, the caller lives on.
  Text := LargeUnit(4 * 1024 * 1024, #10);
  Status := RunFilter('sh', ['-c', 'echo refus >&2; exit 3'], Text, Output, Errors);
  Check((Status = 3) and (Output = '') and (FailureMessage(Status, Errors) = 'refus'),
    Format('fin sans lecture : état 3 et « refus » attendus, obtenu %d [%s]',
    [Status, Shown(FailureMessage(Status, Errors))]));

  // Killed half way: never a success, whatever it wrote.
  Status := RunFilter('sh', ['-c', 'cat; kill -9 $$'], 'texte', Output, Errors);
  Check(Status = 128 + 9, Format('tué par un signal : état 137 attendu, obtenu %d', [Status]));
  Check(FailureMessage(Status, '') <> '', 'tué par un signal : un message sans erreur écrite');

  Status := RunFilter('sh', ['-c', 'cat >/dev/null; exit 1'], 'texte', Output, Errors);
  Check((Status = StatusUnchanged) and
    (FailureMessage(Status, Errors) = 'DialogCrafter n''a rien changé.'),
    Format('état 1 : « rien changé » attendu, obtenu %d [%s]',
    [Status, FailureMessage(Status, Errors)]));
end;

procedure TestFindingTheProgram(const Scratch: string);
var
  Dir, Fake, Output, Errors, Previous, Root, Expected: string;
  Status: Integer;
  F: TextFile;
begin
  Check(FileExists(FindProgram('sh')) and (Pos('/', FindProgram('sh')) = 1),
    'sh est trouvé dans PATH : ' + FindProgram('sh'));
  Check(FindProgram('/bin') = '', 'un dossier n''est pas un programme');

  // A file of the working directory that bears the name (the project's
  // folder is the IDE's) is not the program on PATH.
  Dir := IncludeTrailingPathDelimiter(Scratch) + 'projet';
  ForceDirectories(Dir);
  Fake := Dir + '/dialogcrafter-faux';
  AssignFile(F, Fake);
  Rewrite(F);
  WriteLn(F, '#!/bin/sh');
  WriteLn(F, 'echo faux');
  CloseFile(F);
  fpChmod(Fake, &755);
  Previous := GetCurrentDir;
  SetCurrentDir(Dir);
  try
    Check(FindProgram('dialogcrafter-faux') = '',
      'le dossier de travail n''est pas cherché : ' + FindProgram('dialogcrafter-faux'));
    Check(FindProgram('./dialogcrafter-faux') = Fake,
      'un chemin relatif est pris tel quel : ' + FindProgram('./dialogcrafter-faux'));
  finally
    SetCurrentDir(Previous);
  end;

  Status := RunFilter('dialogcrafter-introuvable', ['--filter'], 'texte', Output, Errors);
  Check((Status = StatusNotStarted) and (Output = '') and
    (Pos(ProgramVariable, FailureMessage(Status, Errors)) > 0),
    Format('programme introuvable : état %d, message [%s]', [Status, FailureMessage(Status, Errors)]));

  // The variable names the program under test, which is on no PATH.
  Check(FilterProgramName(Dir) = GetEnvironmentVariable(ProgramVariable),
    'DIALOGCRAFTER donne le programme');

  // Unset, the program on PATH, else the one of the Windows folder the
  // package lies in: DialogCrafter\dialogcrafter, DialogCrafter\editors\lazarus.
  Root := IncludeTrailingPathDelimiter(Scratch) + 'DialogCrafter';
  ForceDirectories(Root + '/editors/lazarus');
  AssignFile(F, Root + '/' + DefaultProgram);
  Rewrite(F);
  CloseFile(F);
  if FindProgram(DefaultProgram) <> '' then
    Expected := DefaultProgram
  else
    Expected := Root + '/' + DefaultProgram;
  Check(ChooseProgram('', Root + '/editors/lazarus/') = Expected,
    Format('sans DIALOGCRAFTER : attendu %s, obtenu %s',
    [Expected, ChooseProgram('', Root + '/editors/lazarus/')]));
  Check(ChooseProgram('', Dir) = DefaultProgram,
    'sans DIALOGCRAFTER ni programme près du paquet : ' + ChooseProgram('', Dir));
  Check(ChooseProgram('/opt/dc/dialogcrafter', Root + '/editors/lazarus/') = '/opt/dc/dialogcrafter',
    'DIALOGCRAFTER passe avant tout : ' + ChooseProgram('/opt/dc/dialogcrafter', Root));
  Check(FindProgram(FilterProgramName) <> '', 'le programme de DIALOGCRAFTER existe : ' +
    FilterProgramName);
end;
{$endif}

begin
  if (GetEnvironmentVariable(ProgramVariable) = '') or (ParamCount < 1) then
  begin
    WriteLn('Utilisation : DIALOGCRAFTER=programme test_dialogcraftertext DOSSIER');
    Halt(2);
  end;
  if (GetEnvironmentVariable('DISPLAY') <> '') or (GetEnvironmentVariable('WAYLAND_DISPLAY') <> '') then
  begin
    WriteLn('Ces tests se lancent sans écran : DISPLAY et WAYLAND_DISPLAY doivent être vides.');
    Halt(2);
  end;
  TestStatementsInUnit;
  TestStatementsInFragments;
  TestFindStatementOnLines;
  TestRealFilterWithoutDisplay;
  {$ifdef unix}
  TestHostilePrograms;
  TestFindingTheProgram(ParamStr(1));
  {$endif}
  WriteLn(Format('%d vérifications, %d échecs', [Checks, Failures]));
  if Failures > 0 then
    Halt(1);
end.
