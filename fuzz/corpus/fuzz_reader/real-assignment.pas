function TFormMain.CanQuit: Boolean;
begin
  Result := Application.MessageBox('Quitter ?', 'DialogCrafter', MB_YESNO or MB_ICONQUESTION) = IDYES;
end;
