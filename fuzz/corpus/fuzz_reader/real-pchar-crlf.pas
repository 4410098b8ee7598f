Application.MessageBox(PChar('Fichier introuvable'#13#10'Réessayer ?'), PChar('Erreur'),
  MB_RETRYCANCEL or MB_ICONSTOP);
