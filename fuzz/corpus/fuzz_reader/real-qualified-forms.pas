Forms.Application.MessageBox(PChar('Connexion perdue'), 'R'#$E9'seau', MB_OK or MB_ICONEXCLAMATION);
