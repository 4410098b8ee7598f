// SPDX-License-Identifier: MIT
#include "EditorSession.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <cstdlib>
#include <optional>

#include "Console.h"
#include "CreateWindows.h"
#include "Dialogs.h"
#include "Reader.h"
#include "Splice.h"
#include "TextFile.h"
#include "copyDLG.h"

namespace {

template <typename Call>
GeneratedSource generated(const Call& call, Target target) {
  if constexpr (std::is_same_v<Call, TAppelDLG>)
    return GenererSourceDLG(call, target);
  else
    return GenererSourceBOX(call, target);
}

// Whether the window read the bytes as text (a call, plain text, or a
// call it refused), in the encoding it found.
bool decoded(const OpenedSource& opened) { return opened.read || opened.refused; }

template <typename Call>
std::variant<std::string, QString> spliced(const EditorText& text, const Call& call,
                                           Target target) {
  const OpenedSource& opened = text.opened;
  if (opened.call) {
    auto rewritten = rewriteCall(opened.text, *opened.call, call, target);
    if (const auto* refusal = std::get_if<ReadRefusal>(&rewritten))
      return QString::fromUtf8("Ne peut ins\u00E9rer l'appel, %1")
          .arg(QString::fromStdString(placedReason(*refusal)));
    return std::get<std::string>(std::move(rewritten));
  }
  // A text that was not read (too large, not text) is replaced as it came.
  const std::string_view what =
      decoded(opened) ? std::string_view(opened.text) : std::string_view(text.bytes);
  if (text.line) return insertAtLine(what, text.line, generated(call, target));
  return replaceSelection(what, generated(call, target));
}

}  // namespace

std::optional<Target> targetDemandedBy(const OpenedSource& opened) {
  if (opened.encoding == SourceEncoding::Windows1252) return Target::Delphi;
  return std::nullopt;
}

std::variant<std::string, QString> insertionBytes(const EditorText& text, const BuiltCall& built) {
  const Target target = targetDemandedBy(text.opened).value_or(built.target);
  auto utf8 = built.page == CallPage::DLG ? spliced(text, built.dlg, target)
                                          : spliced(text, built.box, target);
  if (std::holds_alternative<QString>(utf8)) return utf8;
  std::string& result = std::get<std::string>(utf8);
  switch (decoded(text.opened) ? text.opened.encoding : SourceEncoding::Utf8) {
    case SourceEncoding::Utf8: return utf8;
    case SourceEncoding::Utf8WithMark: return std::string(Utf8ByteOrderMark) + result;
    case SourceEncoding::Windows1252: {
      std::string bytes;
      if (!windows1252FromUtf8(result, bytes))
        return QString::fromUtf8(
            "Ne peut ins\u00E9rer l'appel : le texte est en Windows-1252, qui ne peut "
            "\u00E9crire l'un de ses caract\u00E8res");
      return bytes;
    }
  }
  return utf8;
}

namespace {

enum class Destination { StandardOutput, File };

struct Session {
  EditorText text;
  Destination destination = Destination::StandardOutput;
  const StandardStreams* output = nullptr;
  std::string fileName;  // as commandLineArguments gives it
  int status = 1;
  bool givenBack = false;
};

Session* session = nullptr;

void report(const QString& text) { MessageDlg(text, mtError, mbSet({mbOK}), 0); }

void insert() {
  const std::optional<BuiltCall>& built = FormGenerale->builtCall();
  if (!built) return;
  if (session->destination == Destination::StandardOutput && !session->text.opened.read &&
      MessageDlg(QString::fromUtf8("La s\u00E9lection n'a pas pu \u00EAtre lue. La remplacer "
                                   "tout enti\u00E8re par cet appel\u00A0?"),
                 mtConfirmation, mbSet({mbYes, mbNo}), 0) != mrYes)
    return;
  const std::variant<std::string, QString> result = insertionBytes(session->text, *built);
  if (const QString* why = std::get_if<QString>(&result)) {
    MessageDlg(*why, mtError, mbSet({mbOK}), 0);
    return;
  }
  const std::string& bytes = std::get<std::string>(result);
  if (session->destination == Destination::File) {
    // Written over only as it was read: an editor may have saved it since.
    const std::variant<std::string, QString> now = readSourceFile(session->fileName);
    if (const QString* why = std::get_if<QString>(&now)) {
      report(*why);
      return;
    }
    const QString shown = absoluteFileName(QString::fromUtf8(session->fileName));
    if (std::get<std::string>(now) != session->text.bytes) {
      report(QString::fromUtf8("Le fichier %1 a chang\u00E9 depuis que DialogCrafter l'a lu : "
                               "rien n'y est \u00E9crit. Rouvrez-le dans DialogCrafter.")
                 .arg(shown));
      return;
    }
    if (const QString failure =
            writeFileBytes(QByteArray::fromStdString(session->fileName), shown, bytes);
        !failure.isEmpty()) {
      report(failure);
      return;
    }
    session->status = 0;
  } else {
    // From here the editor gets this text or nothing: a stop signal no
    // longer gives the selection back.
    holdStopSignals();
    session->status = session->output->write(bytes) ? 0 : 74;
  }
  // The windows close as after any last choice; the program ends with them.
  clipboardDLG()->done(QDialog::Accepted);
  FormGenerale->close();
}

void offer(const QString& hint) {
  FormGenerale->workForEditor(targetDemandedBy(session->text.opened));
  clipboardDLG()->offerInsertion(insert, hint);
}

// The selection given back once: at the end of the run, or where something
// ends the program without returning (the X server gone, std::exit).
void giveSelectionBack() {
  if (!session || session->status == 0 || session->destination != Destination::StandardOutput ||
      session->givenBack)
    return;
  session->givenBack = true;
  holdStopSignals();
  session->output->write(session->text.bytes);
}

}  // namespace

void startFilterSession(std::string selection, const StandardStreams& output) {
  session = new Session;
  session->output = &output;
  static const bool atExit = std::atexit(giveSelectionBack) == 0;
  (void)atExit;
  // Stopped from here on, the program still owes the editor its text.
  answerStopSignals(selection, 1);
  session->text.bytes = std::move(selection);
  const SourceOrigin origin{QString::fromUtf8("la s\u00E9lection"),
                            QString::fromUtf8("de la s\u00E9lection")};
  if (session->text.bytes.size() > MaxSourceBytes)
    FormGenerale->cannotOpen(
        QString::fromUtf8("Ne peut lire la s\u00E9lection : plus de %1 octets (4 Mio), la "
                          "limite de DialogCrafter")
            .arg(QString::number(MaxSourceBytes)));
  else
    session->text.opened = FormGenerale->openSource(session->text.bytes, origin, 0, 1, true);
  offer(QString::fromUtf8("Ins\u00E9rer dans\nl'\u00E9diteur"));
}

void startEditSession(const std::string& name, std::size_t line, std::size_t column) {
  session = new Session;
  session->destination = Destination::File;
  session->fileName = name;
  session->text.line = line;
  std::variant<std::string, QString> read = readSourceFile(name);
  if (const QString* why = std::get_if<QString>(&read)) {
    // Nothing to write into: the window as ever, left with 1.
    FormGenerale->cannotOpen(*why);
    return;
  }
  session->text.bytes = std::get<std::string>(std::move(read));
  session->text.opened =
      FormGenerale->openSource(session->text.bytes, fileOrigin(name), line, column);
  // Bytes that are no text (a NUL among them) are no unit to write a call into.
  if (!decoded(session->text.opened)) return;
  const QString file = QFileInfo(QString::fromUtf8(name)).fileName();
  offer(session->text.opened.call
            ? QString::fromUtf8("R\u00E9\u00E9crire l'appel\ndans %1").arg(file)
            : QString::fromUtf8("\u00C9crire l'appel dans %1,\nligne %2")
                  .arg(file, QString::number(line)));
}

int finishEditorSession() {
  if (!session) return 0;
  giveSelectionBack();
  const int status = session->status;
  delete session;
  session = nullptr;
  return status;
}
