if Application.MessageBox('Quitter l''application ?', 'Confirmation', 36) = IDYES then
  Application.Terminate;
