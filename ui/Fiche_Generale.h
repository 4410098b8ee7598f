// SPDX-License-Identifier: MIT
// The main window: one page to compose a MessageDlg call, one to compose an
// Application.MessageBox call.
#pragma once

#include <QMainWindow>

#include "Calls.h"
#include "forms/ui_Fiche_Generale.h"

class TFormGenerale : public QMainWindow, private Ui::TFormGenerale {
  Q_OBJECT

 public:
  explicit TFormGenerale(QWidget* parent = nullptr);

  // The call composed on each page, read afresh from its controls.
  TAppelDLG LireAppelDLG() const;
  TAppelBOX LireAppelBOX() const;

  void RadioStyleDLGClick();
  void RadioBoutonsDLGClick();
  void CheckAideClick();
  void RadioStyleBoxClick();
  void RadioBoutonsBOXClick();
  void VoirDLGClick();
  void SpeedButton2Click();
  void ConstruireDLGClick();
  void SpeedButton3Click();
  void N1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The program's main window, created at start-up.
extern TFormGenerale* FormGenerale;
