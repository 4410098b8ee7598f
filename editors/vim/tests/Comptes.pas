// SPDX-License-Identifier: MIT
unit Comptes;

interface

uses
  Windows, Messages, SysUtils, Classes, Controls, Forms, Dialogs, StdCtrls;

type
  TFormComptes = class(TForm)
    BoutonValider: TButton;
    BoutonFermer: TButton;
    procedure BoutonValiderClick(Sender: TObject);
    procedure BoutonFermerClick(Sender: TObject);
  private
    FModifie: Boolean;
  end;

var
  FormComptes: TFormComptes;

implementation

{$R *.dfm}

procedure TFormComptes.BoutonValiderClick(Sender: TObject);
begin
  if StrToCurr(EditMontant.Text) > 1000 then
    MessageDlg('Le montant dépasse 1 000 € : l''opération doit être visée par un œil extérieur.', mtWarning, [mbOk], 0);
end;

procedure TFormComptes.BoutonFermerClick(Sender: TObject);
begin
  if FModifie then
    case MessageDlg('Les écritures ont changé.'#13#10 +
                    'Les enregistrer avant de fermer ?',
                    mtConfirmation, [mbYes, mbNo, mbCancel], 0) of
      mrYes: Enregistrer;
      mrCancel: Exit;
    end;
  Close;
end;

end.
