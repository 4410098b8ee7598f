Application.MessageBox('Ici votre message'+#13+'En multiligne...', 'Titre de la fenêtre', MB_OK or MB_ICONEXCLAMATION or MB_DEFBUTTON1);
