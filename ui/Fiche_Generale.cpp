// SPDX-License-Identifier: MIT
#include "Fiche_Generale.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QSettings>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTimer>
#include <tuple>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "CreateWindows.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "Forms.h"
#include "Generator.h"
#include "PictureIcons.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "Preview.h"
#include "TextFields.h"
#include "UnicodeText.h"
#include "about.h"
#include "copyDLG.h"

TFormGenerale* FormGenerale = nullptr;

namespace {
template <typename Table>
QStringList captions(const Table& table) {
  QStringList items;
  for (const auto& entry : table)
    items.append(
        QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size())));
  return items;
}

TSortie outputForm(const QAbstractButton* bare, const QAbstractButton* ifForm) {
  return bare->isChecked() ? soStandart : ifForm->isChecked() ? soIf : soCase;
}

void checkOne(std::initializer_list<QAbstractButton*> buttons, std::size_t index) {
  if (index < buttons.size()) buttons.begin()[index]->setChecked(true);
}

// A character no field shows as it is: a control character (a
// tab looks like blanks, a line end inside a line like a new line, the
// others like a blank or nothing), the C1 controls included, the line and
// paragraph separators, shown as line ends, and the soft hyphen, shown only
// where a line breaks.
bool unshown(QChar c) {
  return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator || c == QChar::SoftHyphen;
}

// Those characters of the lines, each once, by its number, with the line
// that first holds it when there are several lines.
QStringList unshownCharacters(const std::vector<std::string>& lines) {
  QStringList found;
  QList<QChar> seen;
  for (std::size_t n = 0; n < lines.size(); ++n)
    for (const QChar c : fromUtf8Text(lines[n])) {
      if (!unshown(c) || seen.contains(c)) continue;
      seen.append(c);
      const QString name = characterName(QString(c), 0);
      found << (lines.size() > 1
                    ? QString::fromUtf8("%1 \u00E0 la ligne %2").arg(name, QString::number(n + 1))
                    : name);
    }
  return found;
}

// The notice for such characters in a field, or nothing.
QString unshownNotice(const QStringList& characters, const char* field, const char* fieldAgain) {
  if (characters.isEmpty()) return {};
  return QString::fromUtf8(
             "%1 contient des caract\u00E8res que son champ ne montre pas exactement : %2. "
             "L'appel les garde tels quels tant que vous ne modifiez pas %3.")
      .arg(QString::fromUtf8(field), characters.join(QStringLiteral(", ")),
           QString::fromUtf8(fieldAgain));
}

// The lines of plain text: LF, CR LF or CR ends a line; a line end at the
// very end begins no further line, and no text at all is one empty line.
QStringList textLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != u'\n' && text.at(i) != u'\r') continue;
    lines << text.mid(start, i - start);
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size() || lines.isEmpty()) lines << text.mid(start);
  return lines;
}

// Lines of code without the blanks they all start with (empty lines apart):
// the indentation is the code's, not the message's.
QStringList withoutCommonIndentation(QStringList lines) {
  qsizetype common = -1;
  for (const QString& line : lines) {
    qsizetype blanks = 0;
    while (blanks < line.size() && (line.at(blanks) == u' ' || line.at(blanks) == u'\t')) ++blanks;
    if (blanks == line.size()) continue;
    if (common < 0 || blanks < common) common = blanks;
    // The same blanks: a tab and spaces are no common indentation.
    if (common > 0 && line.left(common) != lines.constFirst().left(common)) common = 0;
  }
  if (common > 0)
    for (QString& line : lines)
      if (line.size() >= common) line.remove(0, common);
  return lines;
}

// The user's choices, in the user's configuration folder
// (~/.config/DialogCrafter/DialogCrafter.ini, %APPDATA% on Windows). Opening
// them reads the file: they are opened only when a choice is needed.
class UserSettings : public QSettings {
 public:
  UserSettings()
      : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("DialogCrafter"),
                  QStringLiteral("DialogCrafter")) {}
};

// The target's entry, in the command line's words for it.
constexpr auto TargetKey = "source/target";
constexpr auto DelphiWord = "delphi";
constexpr auto LazarusWord = "lazarus";

// The sentence a reason of the reader ends.
QString sentence(const std::string& reason) {
  QString text = QString::fromStdString(reason);
  if (!text.endsWith(u'.')) text += u'.';
  return text;
}
}  // namespace

TFormGenerale::TFormGenerale(QWidget* parent) : QMainWindow(parent) {
  // Before the widgets exist: a later change would lay out again the text of
  // each field and caption.
  setFont(formFont());
  TTabSheet::setPageFont(font());
  setupUi(this);
  // A sizeable frame that can be minimised but not maximised.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  RadioStyleDLG->setItems(captions(MessageTypesDLG));
  RadioBoutonsDLG->setItems(captions(ButtonSetsDLG));
  RadioStyleBox->setItems(captions(IconsBOX));
  RadioBoutonsBOX->setItems(captions(ButtonSetsBOX));
  for (QWidget* group : {SortieDLG, GroupSortie, GroupDefaut}) keepTabStopOnChecked(group);

  // Each page opens on the model's initial call: its texts and choices. What
  // is enabled at first is the window table's (Designer file), before the
  // handlers first run: the help field and the second and third default
  // buttons start enabled whatever the call.
  const TAppelDLG dlg = initialCallDLG();
  Memo1->setPlainText(fromUtf8Lines(dlg.Lignes).join(QChar('\n')));
  RadioStyleDLG->setItemIndex(dlg.Style);
  RadioBoutonsDLG->setItemIndex(dlg.Boutons);
  CheckAide->setChecked(dlg.Aide);
  context->setText(fromUtf8Text(dlg.Contexte));
  checkOne({StandartDLG, If_DLG, Case_DLG}, dlg.Sortie);
  RadioStyleDLGClick();
  const TAppelBOX box = initialCallBOX();
  TitreBox->setText(fromUtf8Text(box.Titre));
  Memo2->setPlainText(fromUtf8Lines(box.Lignes).join(QChar('\n')));
  RadioStyleBox->setItemIndex(box.Style);
  RadioBoutonsBOX->setItemIndex(box.Boutons);
  checkOne({Premier, Second, Troisieme}, static_cast<std::size_t>(box.Defaut - 1));
  checkOne({Standart, IF_, Case_}, box.Sortie);
  RadioStyleBoxClick();

  // Each read when first shown: the pictures of the types not chosen, and
  // those of the other page, wait until then.
  const std::pair<PictureWidget*, const char*> pictures[] = {
      {warning, PictureWarning},          {error, PictureError},
      {information, PictureInformation},  {confirmation, PictureConfirmation},
      {Exclamation, PictureWarning},      {Stop, PictureError},
      {Information2, PictureInformation}, {Question, PictureConfirmation}};
  for (const auto& [picture, path] : pictures) picture->setPicture(QString::fromLatin1(path));
  for (TSpeedButton* button : {VoirDLG, SpeedButton2})
    button->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/spectacles.pic")));
  for (TSpeedButton* button : {ConstruireDLG, SpeedButton3})
    button->setIcon(iconOnFirstUse(QStringLiteral(":/ui/pictures/helmet.pic")));

  connect(RadioStyleDLG, &TRadioGroup::itemIndexChanged, this, &TFormGenerale::RadioStyleDLGClick);
  connect(RadioBoutonsDLG, &TRadioGroup::itemIndexChanged, this,
          &TFormGenerale::RadioBoutonsDLGClick);
  connect(CheckAide, &QCheckBox::toggled, this, &TFormGenerale::CheckAideClick);
  connect(RadioStyleBox, &TRadioGroup::itemIndexChanged, this, &TFormGenerale::RadioStyleBoxClick);
  connect(RadioBoutonsBOX, &TRadioGroup::itemIndexChanged, this,
          &TFormGenerale::RadioBoutonsBOXClick);
  connect(VoirDLG, &QToolButton::clicked, this, &TFormGenerale::VoirDLGClick);
  connect(SpeedButton2, &QToolButton::clicked, this, &TFormGenerale::SpeedButton2Click);
  connect(ConstruireDLG, &QToolButton::clicked, this, &TFormGenerale::ConstruireDLGClick);
  connect(SpeedButton3, &QToolButton::clicked, this, &TFormGenerale::SpeedButton3Click);
  connect(N1, &QAction::triggered, this, &TFormGenerale::N1Click);
  // "Options": one target or the other, the saved one checked once the
  // menu opens.
  auto* targets = new QActionGroup(this);
  for (QAction* item : {SourceDelphi, SourceLazarus}) targets->addAction(item);
  connect(Options1, &QMenu::aboutToShow, this, [this] { (void)target(); });
  connect(SourceDelphi, &QAction::triggered, this, [this] { chooseTarget(Target::Delphi); });
  connect(SourceLazarus, &QAction::triggered, this, [this] { chooseTarget(Target::Lazarus); });
  // The keys of the buttons, which take no focus, on each page, and of the
  // about box: the key of help, as the menu item "?" is the program's help.
  for (TSpeedButton* button : {VoirDLG, SpeedButton2}) giveKey(button, Qt::ALT | Qt::Key_V);
  for (TSpeedButton* button : {ConstruireDLG, SpeedButton3}) giveKey(button, Qt::ALT | Qt::Key_C);
  N1->setToolTip(QStringLiteral("A propos"));
  giveKey(N1, QKeySequence::HelpContents);
  // A call copied from a unit is read into its page from anywhere in the
  // window; the message fields, where it mostly goes, tell the key.
  readCallAction_ =
      new QAction(QString::fromUtf8("Lire un appel MessageDlg ou MessageBox copi\u00E9"), this);
  readCallAction_->setObjectName(QStringLiteral("ReadCallAction"));
  readCallAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(readCallAction_);
  giveKey(readCallAction_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  connect(readCallAction_, &QAction::triggered, this, &TFormGenerale::readClipboardCall);
  for (QWidget* field : {Memo1, Memo2}) field->setToolTip(readCallAction_->toolTip());

  // What a call read put in a field is given back as it was read until the
  // field changes, by the user or anything else.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (!placing_) readLinesDLG_.reset();
  });
  connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
    if (!placing_) readLinesBOX_.reset();
  });
  connect(context, &QLineEdit::textChanged, this, [this] {
    if (!placing_) readContext_.reset();
  });
  connect(TitreBox, &QLineEdit::textChanged, this, [this] {
    if (!placing_) readTitle_.reset();
  });

  resize(clientSize(size()));  // the Designer file holds the whole window's size
  // Each panel is exactly its fill and bevel, in the middle of its page: the
  // desktop's page control sets its pages further in from its frame than
  // Qt's does, so the page has a little to spare round the panel.
  for (const auto& [page, panel, fill] :
       {std::tuple(TabSheet1, Panel1, DCFormFill2), std::tuple(TabSheet2, Panel2, DCFormFill1)}) {
    const int bevel = panel->frameWidth();
    panel->setFixedSize(fill->size() + QSize(2 * bevel, 2 * bevel));
    page->layout()->setAlignment(panel, Qt::AlignCenter);
  }
}

// Each time it is shown, as every window.
void TFormGenerale::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous()) return;
  centreOnScreen(this);
  // Told over the window, once it is up.
  if (!pending_.isEmpty()) QTimer::singleShot(0, this, &TFormGenerale::tellPending);
}

void TFormGenerale::RadioStyleDLGClick() {
  const TypePicture picture = MessageTypesDLG[RadioStyleDLG->ItemIndex()].picture;
  warning->setVisible(picture == TypePicture::Warning);
  error->setVisible(picture == TypePicture::Error);
  information->setVisible(picture == TypePicture::Information);
  confirmation->setVisible(picture == TypePicture::Confirmation);
}

void TFormGenerale::RadioBoutonsDLGClick() {
  StandartDLG->setChecked(true);
  If_DLG->setEnabled(true);
  Case_DLG->setEnabled(true);
  const int count = ButtonSetsDLG[RadioBoutonsDLG->ItemIndex()].count;
  if (!offersOutput(count, soIf)) If_DLG->setEnabled(false);
  if (!offersOutput(count, soCase)) Case_DLG->setEnabled(false);
}

void TFormGenerale::CheckAideClick() { context->setEnabled(CheckAide->isChecked()); }

void TFormGenerale::RadioStyleBoxClick() {
  const TypePicture picture = IconsBOX[RadioStyleBox->ItemIndex()].picture;
  Exclamation->setVisible(picture == TypePicture::Warning);
  Stop->setVisible(picture == TypePicture::Error);
  Information2->setVisible(picture == TypePicture::Information);
  Question->setVisible(picture == TypePicture::Confirmation);
}

void TFormGenerale::RadioBoutonsBOXClick() {
  Standart->setChecked(true);
  IF_->setChecked(false);
  Case_->setChecked(false);
  Premier->setChecked(true);
  Second->setChecked(false);
  Troisieme->setChecked(false);
  Second->setEnabled(true);
  Troisieme->setEnabled(true);
  IF_->setEnabled(true);
  Case_->setEnabled(true);
  const int count = ButtonSetsBOX[RadioBoutonsBOX->ItemIndex()].count;
  if (!offersDefault(count, 2)) Second->setEnabled(false);
  if (!offersDefault(count, 3)) Troisieme->setEnabled(false);
  if (!offersOutput(count, soIf)) IF_->setEnabled(false);
  if (!offersOutput(count, soCase)) Case_->setEnabled(false);
}

void TFormGenerale::VoirDLGClick() { VisionnerDLG(LireAppelDLG()); }

void TFormGenerale::SpeedButton2Click() { VisionnerBOX(LireAppelBOX()); }

// The call description and then the generated lines go before the field
// copies the text: a large message would otherwise be held four times over.
void TFormGenerale::ConstruireDLGClick() {
  const Target chosen = demanded_.value_or(target());
  built_ = BuiltCall{CallPage::DLG, LireAppelDLG(), initialCallBOX(), chosen};
  GeneratedSource source = GenererSourceDLG(built_->dlg, chosen);
  clipboardDLG()->setLines(std::move(source), chosen);
  clipboardDLG()->exec();
}

void TFormGenerale::SpeedButton3Click() {
  const Target chosen = demanded_.value_or(target());
  built_ = BuiltCall{CallPage::BOX, initialCallDLG(), LireAppelBOX(), chosen};
  GeneratedSource source = GenererSourceBOX(built_->box, chosen);
  clipboardDLG()->setLines(std::move(source), chosen);
  clipboardDLG()->exec();
}

void TFormGenerale::workForEditor(std::optional<Target> demanded) {
  demanded_ = demanded;
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
    auto* leave = new QAction(this);
    leave->setShortcut(key);
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this, &QWidget::close);
    addAction(leave);
  }
}

void TFormGenerale::N1Click() { aboutBox()->exec(); }

Target TFormGenerale::target() {
  if (!target_) {
    const bool lazarus = UserSettings().value(TargetKey).toString() == QLatin1String(LazarusWord);
    target_ = lazarus ? Target::Lazarus : Target::Delphi;
    (lazarus ? SourceLazarus : SourceDelphi)->setChecked(true);
  }
  return *target_;
}

// Kept at once: another copy of the program started later opens on it.
void TFormGenerale::chooseTarget(Target chosen) {
  if (target_ == chosen) return;
  target_ = chosen;
  UserSettings().setValue(TargetKey,
                          QLatin1String(chosen == Target::Lazarus ? LazarusWord : DelphiWord));
}

// The composing fields hold every character, composed; a call read is
// given back as it was read until its field changes.
TAppelDLG TFormGenerale::LireAppelDLG() const {
  return {readLinesDLG_ ? *readLinesDLG_ : Memo1->displayedLinesUtf8(),
          RadioStyleDLG->ItemIndex(),
          RadioBoutonsDLG->ItemIndex(),
          CheckAide->isChecked(),
          readContext_ ? *readContext_ : utf8Text(context->Text()),
          outputForm(StandartDLG, If_DLG)};
}

TAppelBOX TFormGenerale::LireAppelBOX() const {
  return {readTitle_ ? *readTitle_ : utf8Text(TitreBox->text()),
          readLinesBOX_ ? *readLinesBOX_ : Memo2->displayedLinesUtf8(),
          RadioStyleBox->ItemIndex(),
          RadioBoutonsBOX->ItemIndex(),
          Premier->isChecked()  ? 1
          : Second->isChecked() ? 2
                                : 3,
          outputForm(Standart, IF_)};
}

// ---- Calls read

OpenedSource TFormGenerale::openSource(std::string_view bytes, const SourceOrigin& origin,
                                       std::size_t line, std::size_t column, bool editorText) {
  OpenedSource opened;
  // Text, not a picture or a program: plain text holds no NUL.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    tell(QString::fromUtf8("Ne peut lire %1 : ce n'est pas du texte (octet nul en position %2)")
             .arg(origin.subject, QString::number(nul + 1)),
         true);
    return opened;
  }
  // The text, its byte-order mark left out, for plain text; the reader reads UTF-8.
  QStringDecoder decoder(QStringConverter::Utf8);
  QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) {
    opened.text = utf8FromCp1252(bytes);  // what Delphi saves
    opened.encoding = SourceEncoding::Windows1252;
    text = fromCp1252(bytes);
  } else {
    if (bytes.starts_with(Utf8ByteOrderMark)) {
      bytes.remove_prefix(Utf8ByteOrderMark.size());
      opened.encoding = SourceEncoding::Utf8WithMark;
    }
    opened.text = bytes;
  }
  const ReadResult result = line ? readCallAt(opened.text, line, column) : readCall(opened.text);
  QStringList notices;
  if (const auto* call = std::get_if<ReadCall>(&result)) {
    notices = placeCall(*call, editorText || line);
    opened.call = *call;
  } else if (const auto& refusal = std::get<ReadRefusal>(result); refusal.noCall) {
    if (!line) notices = placeText(text, editorText);
  } else {
    tell(QString::fromUtf8("Ne peut lire l'appel %1, %2")
             .arg(origin.of, QString::fromStdString(placedReason(refusal))),
         true);
    opened.refused = true;
    return opened;
  }
  opened.read = true;
  if (!notices.isEmpty()) tell(notices.join(QStringLiteral("\n\n")), false);
  return opened;
}

void TFormGenerale::cannotOpen(const QString& reason) { tell(reason, true); }

void TFormGenerale::readClipboardCall() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString text = offeredText(data);
  const QString nothing = QString::fromUtf8(" : il n'y a aucun appel \u00E0 lire.");
  if (text.isEmpty()) {
    // What it holds was asked once: the formats are what its owner offered.
    if (data && !data->formats().isEmpty() && data->hasImage() && !data->hasText())
      tell(QString::fromUtf8("Le presse-papier ne contient qu'une image") + nothing, true);
    else if (data && !data->formats().isEmpty() && !data->hasText())
      tell(QString::fromUtf8("Le presse-papier ne contient pas de texte") + nothing, true);
    else
      tell(QString::fromUtf8("Le presse-papier est vide") + nothing, true);
    return;
  }
  const QByteArray utf8 = text.toUtf8();
  if (std::size_t(utf8.size()) > MaxSourceBytes) {
    tell(QString::fromUtf8("Le presse-papier contient plus de %1 octets (4 Mio), la limite de "
                           "DialogCrafter : rien n'a chang\u00E9.")
             .arg(QString::number(MaxSourceBytes)),
         true);
    return;
  }
  const ReadResult result = readCall(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  if (const auto* refusal = std::get_if<ReadRefusal>(&result)) {
    tell(refusal->noCall
             ? QString::fromUtf8("Le presse-papier ne contient aucun appel MessageDlg ni "
                                 "Application.MessageBox : rien n'a chang\u00E9.")
             : QString::fromUtf8("Ne peut lire l'appel du presse-papier, %1 Rien n'a chang\u00E9.")
                   .arg(sentence(placedReason(*refusal))),
         true);
    return;
  }
  const QStringList notices = placeCall(std::get<ReadCall>(result));
  if (!notices.isEmpty()) tell(notices.join(QStringLiteral("\n\n")), false);
}

QStringList TFormGenerale::placeCall(const ReadCall& read, bool forEditor) {
  QStringList notices = read.page == CallPage::DLG ? placeDLG(read.dlg) : placeBOX(read.box);
  PageControl1->setCurrentIndex(read.page == CallPage::DLG ? 0 : 1);
  if (!read.standalone)
    notices << (forEditor
                    ? QString::fromUtf8(
                          "L'appel fait partie d'une expression de votre code : "
                          "\u00AB Ins\u00E9rer \u00BB n'y r\u00E9\u00E9crit que l'appel, "
                          "dans sa forme et sur sa page.")
                    : QString::fromUtf8(
                          "L'appel fait partie d'une expression de votre code : \u00AB Construire "
                          "\u00BB \u00E9crit l'appel seul, sans cette expression."));
  QStringList branches;
  for (const ReadBranch& branch : read.branches)
    if (!branch.ours)
      branches << QString::fromUtf8("%1 (ligne %2)")
                      .arg(QString::fromStdString(branch.label),
                           QString::number(branch.place.line));
  // For an editor, the branches stay while the form and the buttons do:
  // only the call is written again.
  const QString kept = QString::fromUtf8(
      " : \u00AB Ins\u00E9rer \u00BB %1 tant que la forme et les boutons restent ceux de "
      "l'appel.");
  if (branches.size() == 1)
    notices << (forEditor ? QString::fromUtf8("La branche %1 contient votre code")
                                    .arg(branches.constFirst()) +
                                kept.arg(QString::fromUtf8("la garde"))
                          : QString::fromUtf8(
                                "La branche %1 contient votre code : \u00AB Construire \u00BB "
                                "l'\u00E9crit vide, avec le seul commentaire de DialogCrafter.")
                                .arg(branches.constFirst()));
  else if (!branches.isEmpty())
    notices << (forEditor ? QString::fromUtf8("Les branches %1 contiennent votre code")
                                    .arg(branches.join(QStringLiteral(", "))) +
                                kept.arg(QString::fromUtf8("les garde"))
                          : QString::fromUtf8(
                                "Les branches %1 contiennent votre code : \u00AB Construire "
                                "\u00BB les \u00E9crit vides, avec le seul commentaire de "
                                "DialogCrafter.")
                                .arg(branches.join(QStringLiteral(", "))));
  return notices;
}

// Each choice in the order the handlers allow: a button set first, since
// choosing it resets the output form (and the default button); each
// handler run, whether or not the choice changed.
QStringList TFormGenerale::placeDLG(const TAppelDLG& call) {
  QStringList notices;
  {
    const QScopedValueRollback placing(placing_, true);
    Memo1->setPlainText(fromUtf8Lines(call.Lignes).join(QChar('\n')));
    readLinesDLG_ = call.Lignes;
    RadioStyleDLG->setItemIndex(call.Style);
    RadioStyleDLGClick();
    RadioBoutonsDLG->setItemIndex(call.Boutons);
    RadioBoutonsDLGClick();
    CheckAide->setChecked(call.Aide);
    CheckAideClick();
    context->setText(fromUtf8Text(call.Contexte));
    readContext_ = call.Contexte;
    checkOne({StandartDLG, If_DLG, Case_DLG}, call.Sortie);
  }
  if (const QString notice =
          unshownNotice(unshownCharacters(call.Lignes), "Le message", "le message");
      !notice.isEmpty())
    notices << notice;
  if (call.Aide && utf8Text(context->Text()) != call.Contexte)
    notices << QString::fromUtf8(
                   "Le contexte d'aide %1 ne tient pas dans son champ, qui prend 4 chiffres au "
                   "plus : l'appel le garde tel quel tant que vous ne modifiez pas ce champ.")
                   .arg(fromUtf8Text(call.Contexte));
  return notices;
}

QStringList TFormGenerale::placeBOX(const TAppelBOX& call) {
  QStringList notices;
  {
    const QScopedValueRollback placing(placing_, true);
    TitreBox->setText(fromUtf8Text(call.Titre));
    readTitle_ = call.Titre;
    Memo2->setPlainText(fromUtf8Lines(call.Lignes).join(QChar('\n')));
    readLinesBOX_ = call.Lignes;
    RadioStyleBox->setItemIndex(call.Style);
    RadioStyleBoxClick();
    RadioBoutonsBOX->setItemIndex(call.Boutons);
    RadioBoutonsBOXClick();
    checkOne({Premier, Second, Troisieme}, static_cast<std::size_t>(call.Defaut - 1));
    checkOne({Standart, IF_, Case_}, call.Sortie);
  }
  if (const QString notice = unshownNotice(unshownCharacters({call.Titre}), "Le titre", "le titre");
      !notice.isEmpty())
    notices << notice;
  if (const QString notice =
          unshownNotice(unshownCharacters(call.Lignes), "Le message", "le message");
      !notice.isEmpty())
    notices << notice;
  return notices;
}

QStringList TFormGenerale::placeText(const QString& text, bool code) {
  QStringList notices;
  // Composed, as the field holds it.
  QStringList shown = textLines(composedText(text));
  if (code) shown = withoutCommonIndentation(std::move(shown));
  const std::vector<std::string> lines = utf8Lines(shown);
  {
    const QScopedValueRollback placing(placing_, true);
    Memo1->setPlainText(shown.join(QChar('\n')));
    readLinesDLG_ = lines;
  }
  PageControl1->setCurrentIndex(0);
  if (const QString notice = unshownNotice(unshownCharacters(lines), "Le message", "le message");
      !notice.isEmpty())
    notices << notice;
  return notices;
}

// Why nothing was read is an error, what was read but is said a warning;
// both are told once the window is up.
void TFormGenerale::tell(const QString& text, bool failure) {
  pending_.append({text, failure});
  if (isVisible()) tellPending();
}

void TFormGenerale::tellPending() {
  while (!pending_.isEmpty()) {
    const Notice notice = pending_.takeFirst();
    MessageDlg(notice.text, notice.failure ? mtError : mtWarning, mbSet({mbOK}), 0);
  }
}
