MessageDlg('Ωμέγα ✓', mtWarning, [mbOK], 0);
