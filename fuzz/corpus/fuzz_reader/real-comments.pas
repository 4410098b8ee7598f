MessageDlg( { le texte } 'Bonjour' (* puis *) + #13 + 'tout le monde', // deux lignes
  mtInformation { type }, [mbOK { seul }], 0 (* pas d'aide *));
