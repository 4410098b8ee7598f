Application.MessageBox('Voulez-vous continuer ?', 'Question',
  MB_ICONQUESTION or MB_DEFBUTTON2 or MB_YESNOCANCEL);
