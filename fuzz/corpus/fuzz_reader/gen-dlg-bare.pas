MessageDlg('Ici votre message'+#13+'En multiligne...', mtWarning, [mbOk], 0);
