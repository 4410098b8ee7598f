// SPDX-License-Identifier: MIT
#include "copyDLG.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QShowEvent>

#include "Dialogs.h"
#include "FileDialogs.h"
#include "Fonts.h"
#include "Forms.h"
#include "PictureIcons.h"
#include "TextFile.h"

TClipboardDLG* ClipboardDLG = nullptr;

namespace {

QString runSaveDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// The application's default error handler reports a failure this way.
void reportFailure(const QString& text) {
  MessageBox(text, QCoreApplication::applicationName(), MB_OK | MB_ICONSTOP);
}

namespace fs = std::filesystem;

// A name as the system gives it: bytes on POSIX, UTF-16 on Windows; read
// as Qt reads it (a byte that is not UTF-8 as U+FFFD).
[[maybe_unused]] QString readName(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}
[[maybe_unused]] QString readName(const std::wstring& wide) {
  return QString::fromStdWString(wide);
}

// The regular file a save to this absolute name would replace, found as the
// writer finds it: links followed, and a part of the name that reads U+FFFD
// (the dialog read a byte that is not UTF-8 so) taken as the one entry of
// its folder that reads the same. Nothing when the name is free, or leads to
// something the writer refuses (a folder, several entries that read alike).
std::optional<fs::path> fileReplaced(const QString& name) {
  std::error_code error;
  try {
    fs::path at(name.toStdU16String());
    if (name.contains(QChar::ReplacementCharacter)) {
      const QStringList parts = QDir::fromNativeSeparators(name).split(u'/');
      at = fs::path(parts.constFirst().isEmpty() ? u"/"
                                                 : (parts.constFirst() + u'/').toStdU16String());
      for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty()) {
          if (i + 1 == parts.size()) return std::nullopt;  // a folder's name
          continue;
        }
        if (!part.contains(QChar::ReplacementCharacter)) {
          at /= fs::path(part.toStdU16String());
          continue;
        }
        std::optional<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(at, error)) {
          if (readName(entry.path().filename().native()) != part) continue;
          if (found) return std::nullopt;
          found = entry.path();
        }
        if (!found) return std::nullopt;
        at = *found;
      }
    }
    if (!fs::is_regular_file(at, error)) return std::nullopt;
    fs::path file = fs::canonical(at, error);
    if (error) return std::nullopt;
    return file;
  } catch (const std::exception&) {
    return std::nullopt;  // a name the system cannot hold: the writer says why
  }
}

}  // namespace

TClipboardDLG::TClipboardDLG(QWidget* parent) : QDialog(parent), saveFileAsker_(runSaveDialog) {
  setFont(formFont());
  setupUi(this);
  resize(clientSize(size()));  // the Designer file holds the whole window's size
  Label1->setFont(windowsFont("MS Sans Serif", 13, true));
  // Tool-button hints show whether or not the window is the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  BitBtn1->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/exit-door.pic")));
  SpeedButton1->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/copy-papers.pic")));
  SpeedButton2->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/save-safe.pic")));
  SpeedButton3->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/insert-text.pic")));

  pressOnEnter(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
  connect(SpeedButton1, &QToolButton::clicked, this, &TClipboardDLG::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TClipboardDLG::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this, &TClipboardDLG::SpeedButton3Click);
  // The buttons take no focus: a key each, the usual one for saving.
  giveKey(SpeedButton1, Qt::ALT | Qt::Key_C);
  giveKey(SpeedButton2, QKeySequence::Save);
}

void TClipboardDLG::offerInsertion(std::function<void()> insert, const QString& hint) {
  insert_ = std::move(insert);
  if (SpeedButton3->isVisibleTo(this)) return;
  SpeedButton3->setToolTip(hint);
  // Four buttons in the row the three had, evenly apart, "Insérer" last.
  const int gap = (SpeedButton3->geometry().right() - BitBtn1->x() - BitBtn1->width() -
                   SpeedButton1->width() - SpeedButton2->width() - SpeedButton3->width()) /
                  3;
  SpeedButton1->move(BitBtn1->geometry().right() + 1 + gap, SpeedButton1->y());
  SpeedButton2->move(SpeedButton1->geometry().right() + 1 + gap, SpeedButton2->y());
  SpeedButton3->show();
  giveKey(SpeedButton3, Qt::ALT | Qt::Key_I);
}

void TClipboardDLG::SpeedButton3Click() {
  if (insert_) insert_();
}

// Each time it opens, wherever the main window stands.
void TClipboardDLG::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) centreOnScreen(this);
}

// Made on the first save, not with the window: building a file dialog (its
// file-system model, watcher threads and icons) is a large part of what
// start-up would cost. Kept afterwards, so it stays where the user left it.
QFileDialog& TClipboardDLG::saveDialog() {
  if (SaveDialog1) return *SaveDialog1;
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setWindowTitle("Enregistrer sous");
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setFileMode(QFileDialog::AnyFile);
  // Our own dialog, so the French labels below are the ones shown.
  SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  // Its sizes and dates in French too, in columns wide enough for them.
  fitFileDialog(*SaveDialog1);
  SaveDialog1->setNameFilter("Fichier Texte (*.txt)");
  SaveDialog1->setDefaultSuffix("txt");
  SaveDialog1->selectFile("MessageDLG");
  SaveDialog1->setLabelText(QFileDialog::LookIn, "Enregistrer dans :");
  SaveDialog1->setLabelText(QFileDialog::FileName, "Nom du fichier :");
  SaveDialog1->setLabelText(QFileDialog::FileType, "Type :");
  SaveDialog1->setLabelText(QFileDialog::Accept, "&Enregistrer");
  SaveDialog1->setLabelText(QFileDialog::Reject, "Annuler");
  return *SaveDialog1;
}

void TClipboardDLG::setSaveFileAsker(SaveFileAsker asker) {
  saveFileAsker_ = asker ? std::move(asker) : SaveFileAsker(runSaveDialog);
}

// Each line with its line end, the last one included: the source's text,
// decoded in one pass.
void TClipboardDLG::setLines(GeneratedSource source, Target target) {
  const std::string_view bytes = source.text();
  const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const bool codes = target == Target::Delphi && source.characterCodes();
  source = {};
  target_ = target;
  Label2->setText(target == Target::Lazarus ? QStringLiteral("Source pour Lazarus (UTF-8)")
                                            : QStringLiteral("Source pour Delphi (Windows-1252)"));
  Label3->setVisible(codes);
  MCopyDLG->setPlainText(text);
}

// The field's text as it holds it, with '\n' for every line end: a line
// break typed with Shift+Enter is one too, and a no-break space stays one
// (toPlainText() would make it a plain blank).
QString TClipboardDLG::fieldText() const {
  QString text = MCopyDLG->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

void TClipboardDLG::SpeedButton1Click() {
  MCopyDLG->selectAll();
  QGuiApplication::clipboard()->setText(fieldText());
  MessageDlg(QString::fromUtf8("Le code source a \u00E9t\u00E9 copi\u00E9 dans le presse-papier."),
             mtCustom, mbSet({mbOK}), 0);
  done(QDialog::Accepted);
}

// The window's own earlier save is replaced without a word, as a save
// replaces its file; any other file there, or one written over the window's
// since, only once the user says so. The save dialog does not ask itself
// (DontConfirmOverwrite), so the question comes once, here.
bool TClipboardDLG::mayReplace(const QString& path) {
  const std::optional<fs::path> file = fileReplaced(path);
  if (!file) return true;
  if (saved_ && saved_->file == *file && savedFile(*file) == saved_) return true;
  const QString question = QString::fromUtf8(
                               "\u00AB\u00A0%1\u00A0\u00BB existe d\u00E9j\u00E0. Voulez-vous le "
                               "remplacer\u00A0?")
                               .arg(QFileInfo(path).fileName());
  return MessageDlg(question, mtConfirmation, mbSet({mbYes, mbNo}), 0) == mrYes;
}

std::optional<TClipboardDLG::SavedFile> TClipboardDLG::savedFile(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  return SavedFile{file, time, size};
}

void TClipboardDLG::SpeedButton2Click() {
  const QString name = saveFileAsker_(saveDialog());
  if (name.isEmpty()) return;
  const QString path = absoluteFileName(name);
  if (!mayReplace(path)) return;
  // What each compiler reads a unit in, CR LF at each line end.
  const FileEncoding encoding =
      target_ == Target::Lazarus ? FileEncoding::Utf8 : FileEncoding::Windows1252;
  if (const QString failure = writeTextFile(path, fieldText(), nullptr, encoding);
      !failure.isEmpty()) {
    reportFailure(failure);
    return;
  }
  const std::optional<fs::path> file = fileReplaced(path);
  saved_ = file ? savedFile(*file) : std::nullopt;
  MessageDlg(
      QString::fromUtf8("Le code source a \u00E9t\u00E9 sauvegard\u00E9 en \"%1\".").arg(path),
      mtCustom, mbSet({mbOK}), 0);
}
