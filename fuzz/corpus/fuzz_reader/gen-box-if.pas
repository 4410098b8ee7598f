IF Application.MessageBox('Supprimer le fichier ?', 'Confirmation', MB_YESNO or MB_ICONQUESTION or MB_DEFBUTTON1) = idYES then begin
    {ici le code pour le bouton gauche enfoncé}
    end
else begin
    {ici le code pour le bouton droit enfoncé}
    end;
