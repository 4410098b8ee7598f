Application.MessageBox('Termin'#233, 'Copie', $40 + MB_OK);
