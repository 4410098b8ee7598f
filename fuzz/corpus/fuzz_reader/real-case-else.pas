case Application.MessageBox('Annuler la copie ?', 'Copie', MB_ABORTRETRYIGNORE) of
  IDABORT: Halt;
  IDRETRY: Retry;
else
  Ignore;
end;
