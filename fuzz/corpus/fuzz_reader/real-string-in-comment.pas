// MessageDlg('ancien', mtError, [mbOK], 0);
{ MessageDlg('retiré', mtError, [mbOK], 0); }
MessageDlg('actuel', mtError, [mbOK], 0);
