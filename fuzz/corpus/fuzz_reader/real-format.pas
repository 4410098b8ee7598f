MessageDlg(Format('%d fichiers copiés', [Count]), mtInformation, [mbOK], 0);
