Case MessageDlg('Erreur d''écriture'+#13+''+#13+'fin', mtError, [mbAbort, mbRetry, mbIgnore], 0) of

     mrABORT : begin
            {ici le code pour le bouton gauche enfoncé}
            end;

     mrRETRY : begin
            {ici le code pour le bouton central enfoncé}
            end;

     mrIGNORE : begin
            {ici le code pour le bouton droit enfoncé}
            end;

     end;
