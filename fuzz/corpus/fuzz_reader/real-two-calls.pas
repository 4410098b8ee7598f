MessageDlg('Un', mtWarning, [mbOK], 0);
MessageDlg('Deux', mtWarning, [mbOK], 0);
