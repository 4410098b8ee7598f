// SPDX-License-Identifier: MIT
unit Principal;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Forms, Controls, Dialogs, StdCtrls;

type
  TFormPrincipal = class(TForm)
    BoutonOuvrir: TButton;
    procedure BoutonOuvrirClick(Sender: TObject);
  end;

var
  FormPrincipal: TFormPrincipal;

implementation

{$R *.lfm}

procedure TFormPrincipal.BoutonOuvrirClick(Sender: TObject);
begin
  if not FileExists('dane.csv') then
    MessageDlg('Le fichier « dane.csv » est introuvable : Czy zapisać zmiany ?', mtError, [mbYes, mbNo], 0);
end;

end.
