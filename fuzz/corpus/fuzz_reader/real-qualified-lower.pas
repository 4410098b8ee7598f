dialogs.messagedlg('fin du traitement', mtinformation, [mbok], 0);
