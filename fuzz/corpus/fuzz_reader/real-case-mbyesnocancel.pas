case MessageDlg('Le document a changé.' + sLineBreak + 'Enregistrer ?', mtWarning,
  mbYesNoCancel, 0) of
  mrYes: Save;
  mrNo: ;
  mrCancel: Abort;
end;
