  if MessageDlg('Enregistrer les modifications ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then
  begin
    SaveFile(FileName);
    Modified := False;
  end
  else
    Close;
