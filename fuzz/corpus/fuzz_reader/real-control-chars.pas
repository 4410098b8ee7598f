MessageDlg('Colonne'#9'Valeur'#13#10'a'#9'1'#10'b', mtCustom, [mbAbort, mbRetry], 0);
