Case MessageDlg('L''été'+#13+'Deuxième ligne', mtWarning, [mbYes, mbNo, mbCancel, mbHelp], 120) of

     mrYES : begin
            {ici le code pour le bouton gauche enfoncé}
            end;

     mrNO : begin
            {ici le code pour le bouton central enfoncé}
            end;

     mrCANCEL : begin
            {ici le code pour le bouton droit enfoncé}
            end;

     end;
