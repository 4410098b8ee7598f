// SPDX-License-Identifier: MIT
// The generated-source window: shows the generated lines and lets the user
// copy them to the clipboard or save them as a text file.
#pragma once

#include <QDialog>
#include <functional>

#include "GeneratedSource.h"
#include "forms/ui_copyDLG.h"

class QFileDialog;

class TClipboardDLG : public QDialog, private Ui::TClipboardDLG {
  Q_OBJECT

 public:
  explicit TClipboardDLG(QWidget* parent = nullptr);

  // Clears MCopyDLG, then adds the lines (Windows-1252 bytes) in order.
  // Takes the source by value and lets it go before the field copies the
  // text: for a large message each copy counts.
  void setLines(GeneratedSource source);

  // Asks which file to save to, given SaveDialog1 set up as the window wants
  // it; an empty name means the user cancelled. The default runs the dialog;
  // tests put their own answer in its place.
  using SaveFileAsker = std::function<QString(QFileDialog& SaveDialog1)>;
  void setSaveFileAsker(SaveFileAsker asker);

  void SpeedButton1Click();  // "Copier"
  void SpeedButton2Click();  // "Sauver"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString fieldText() const;
  QFileDialog& saveDialog();

  QFileDialog* SaveDialog1 = nullptr;
  SaveFileAsker saveFileAsker_;
};

// The program-wide instance, created hidden at start-up and reused by every build.
extern TClipboardDLG* ClipboardDLG;
