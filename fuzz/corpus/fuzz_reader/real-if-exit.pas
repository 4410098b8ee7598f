procedure TFormMain.ButtonDeleteClick(Sender: TObject);
begin
  if MessageDlg('Supprimer l''enregistrement ?', mtConfirmation, [mbYes, mbNo], 0) <> mrYes then
    Exit;
  Table1.Delete;
end;
