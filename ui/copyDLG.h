// SPDX-License-Identifier: MIT
// The generated-source window: shows the generated lines and lets the user
// copy them to the clipboard or save them as a text file.
#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "GeneratedSource.h"
#include "Generator.h"
#include "forms/ui_copyDLG.h"

class QFileDialog;

class TClipboardDLG : public QDialog, private Ui::TClipboardDLG {
  Q_OBJECT

 public:
  explicit TClipboardDLG(QWidget* parent = nullptr);

  // Clears MCopyDLG, then adds the lines (UTF-8) in order; says under the
  // field which compiler the source is for and, for Delphi, whether it
  // writes characters as codes. "Sauver" then writes the code page of that
  // compiler. Takes the source by value and lets it go before the field
  // copies the text: for a large message each copy counts.
  void setLines(GeneratedSource source, Target target = Target::Delphi);

  // Asks which file to save to, given SaveDialog1 set up as the window wants
  // it; an empty name means the user cancelled. The default runs the dialog;
  // tests put their own answer in its place.
  using SaveFileAsker = std::function<QString(QFileDialog& SaveDialog1)>;
  void setSaveFileAsker(SaveFileAsker asker);

  void SpeedButton1Click();  // "Copier"
  void SpeedButton2Click();  // "Sauver"
  void SpeedButton3Click();  // "Insérer"

  // Offers "Insérer" (Alt+I), which runs `insert`, for an editor's text;
  // the buttons then share the row. The hint, given the first time, says
  // where the source goes.
  void offerInsertion(std::function<void()> insert, const QString& hint);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString fieldText() const;
  QFileDialog& saveDialog();
  // Whether saving to the name replaces a file other than the one this
  // window's last save left there; if so, whether the user agrees to it.
  bool mayReplace(const QString& path);

  QFileDialog* SaveDialog1 = nullptr;
  Target target_ = Target::Delphi;
  SaveFileAsker saveFileAsker_;
  std::function<void()> insert_;
  // The file the last save wrote, as it was once written: a file written
  // over it since is another's.
  struct SavedFile {
    std::filesystem::path file;
    std::filesystem::file_time_type time;
    std::uintmax_t size;
    bool operator==(const SavedFile&) const = default;
  };
  static std::optional<SavedFile> savedFile(const std::filesystem::path& file);
  std::optional<SavedFile> saved_;
};

// The program-wide instance, created hidden at start-up and reused by every build.
extern TClipboardDLG* ClipboardDLG;
