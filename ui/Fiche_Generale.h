// SPDX-License-Identifier: MIT
// The main window: one page to compose a MessageDlg call, one to compose an
// Application.MessageBox call.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calls.h"
#include "Generator.h"
#include "Reader.h"
#include "forms/ui_Fiche_Generale.h"

class QAction;

// The most a source the window opens on may hold, as the command line's
// message: far more than a unit's call, little enough to be read whole.
inline constexpr std::size_t MaxSourceBytes = 4 << 20;

// Where a source comes from, as the notices name it.
struct SourceOrigin {
  QString subject;  // "le fichier /home/u/Unite.pas", "l'entrée standard"
  QString of;       // "du fichier /home/u/Unite.pas", "de l'entrée standard"
};

// How the bytes of a source were read: what its text is written back in.
enum class SourceEncoding { Utf8, Utf8WithMark, Windows1252 };
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// What openSource made of a source.
struct OpenedSource {
  bool read = false;  // text within the limit, set in the window: a call or plain text
  std::string text;   // UTF-8, its byte-order mark left out
  SourceEncoding encoding = SourceEncoding::Utf8;
  std::optional<ReadCall> call;  // its spans are the text's
  bool refused = false;          // it holds a call the reader refused
};

// The call "Construire" last wrote, on its page, and for which compiler.
struct BuiltCall {
  CallPage page = CallPage::DLG;
  TAppelDLG dlg;
  TAppelBOX box;
  Target target = Target::Delphi;
};

class TFormGenerale : public QMainWindow, private Ui::TFormGenerale {
  Q_OBJECT

 public:
  explicit TFormGenerale(QWidget* parent = nullptr);

  // The call composed on each page, read afresh from its controls; a text
  // a call read put in a field is the call's, exactly, until that field is
  // changed (a message line wider than its field would otherwise come back
  // broken where the field wraps it).
  TAppelDLG LireAppelDLG() const;
  TAppelBOX LireAppelBOX() const;

  // Opens on Pascal source, the bytes of a file or of standard input: UTF-8
  // (a byte-order mark dropped), or Windows-1252 when they are not UTF-8.
  // The call it holds is set on its page, every choice from it, and that
  // page shown; text that holds no call becomes the MessageDlg page's
  // message, a line for each line of the text. A call the reader refuses,
  // or bytes that are no text, leave the window as it is. What is to be
  // told (why nothing was read, what the window cannot show exactly) is told
  // once the window is up.
  //
  // With a line (from 1), the bytes are a whole unit and the call is the one
  // at that line (readCallAt); a line with no call leaves the window in its
  // initial state, untold. Plain text that is an editor's selection loses
  // the indentation all its lines share, which is the code's.
  OpenedSource openSource(std::string_view bytes, const SourceOrigin& origin, std::size_t line = 0,
                          std::size_t column = 1, bool editorText = false);
  // Tells, once the window is up, why a source could not be read.
  void cannotOpen(const QString& reason);

  // Ctrl+Shift+V: the call the clipboard holds, set on its page as
  // openSource sets it; anything else there leaves the window as it is,
  // and says why.
  void readClipboardCall();

  // The source "Construire" writes, as the menu "Options" chooses it: for
  // Delphi (Windows-1252, other characters as codes, the default) or for
  // Lazarus (UTF-8). The user's last choice, kept between runs, is read
  // when first needed (the menu opened, a source built), never while the
  // window opens; a choice is kept as it is made.
  Target target();

  // The call "Construire" last wrote, if any.
  const std::optional<BuiltCall>& builtCall() const { return built_; }

  // For an editor's text: the compiler its code page demands whatever the
  // menu says (a Windows-1252 unit holds only Delphi's form of the text),
  // and Escape and Ctrl+Q to leave, as an editor's tools are left.
  void workForEditor(std::optional<Target> demanded);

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

 private:
  struct Notice {
    QString text;
    bool failure;  // nothing was read
  };

  // Each sets its page from the call and gives what the page cannot show
  // exactly.
  // For an editor's text, the notices say what "Insérer" keeps.
  QStringList placeCall(const ReadCall& read, bool forEditor = false);
  QStringList placeDLG(const TAppelDLG& call);
  QStringList placeBOX(const TAppelBOX& call);
  QStringList placeText(const QString& text, bool code = false);
  void tell(const QString& text, bool failure);
  void tellPending();
  void chooseTarget(Target target);

  std::optional<Target> target_;  // until the saved choice is first needed
  std::optional<Target> demanded_;
  std::optional<BuiltCall> built_;

  QAction* readCallAction_ = nullptr;
  // The texts a call read put in the fields, until each field changes.
  std::optional<std::vector<std::string>> readLinesDLG_, readLinesBOX_;
  std::optional<std::string> readContext_, readTitle_;
  bool placing_ = false;  // the fields change because a call is set
  QList<Notice> pending_;
};

// The program's main window, created at start-up.
extern TFormGenerale* FormGenerale;
