IF Application.MessageBox('Lecteur absent', 'Titre de la fenêtre', MB_RETRYCANCEL or MB_ICONSTOP or MB_DEFBUTTON2) = idRETRY then begin
    {ici le code pour le bouton gauche enfoncé}
    end
else begin
    {ici le code pour le bouton droit enfoncé}
    end;
