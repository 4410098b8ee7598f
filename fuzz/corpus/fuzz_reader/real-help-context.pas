MessageDlg('Voir l''aide pour la suite.', mtInformation, [mbOK, mbHelp], 1040);
