MessageDlgPos('Ici', mtWarning, [mbOK], 0, 10, 10);
