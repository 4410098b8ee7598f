ShowMessage('Bonjour');
