Case Application.MessageBox('Disque plein', 'Copie', MB_ABORTRETRYIGNORE or MB_DEFBUTTON3) of

     idABORT : begin
            {ici le code pour le bouton gauche enfoncé}
            end;

     idRETRY : begin
            {ici le code pour le bouton central enfoncé}
            end;

     idIGNORE : begin
            {ici le code pour le bouton droit enfoncé}
            end;

     end;
