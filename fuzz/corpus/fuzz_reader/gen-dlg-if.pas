IF MessageDlg('Enregistrer ?', mtConfirmation, [mbYes, mbNo], 0) = mrYES then begin
    {ici le code pour le bouton gauche enfoncé}
    end
else begin
    {ici le code pour le bouton droit enfoncé}
    end;
