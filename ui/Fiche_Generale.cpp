// SPDX-License-Identifier: MIT
#include "Fiche_Generale.h"

#include <QShowEvent>
#include <tuple>

#include "CodePage.h"
#include "Fonts.h"
#include "Forms.h"
#include "Generator.h"
#include "PictureIcons.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "Preview.h"
#include "about.h"
#include "copyDLG.h"

TFormGenerale* FormGenerale = nullptr;

namespace {
template <typename Table>
QStringList captions(const Table& table) {
  QStringList items;
  for (const auto& entry : table) items.append(fromCp1252(entry.caption));
  return items;
}

TSortie outputForm(const QAbstractButton* bare, const QAbstractButton* ifForm) {
  return bare->isChecked() ? soStandart : ifForm->isChecked() ? soIf : soCase;
}

void checkOne(std::initializer_list<QAbstractButton*> buttons, std::size_t index) {
  if (index < buttons.size()) buttons.begin()[index]->setChecked(true);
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
  Memo1->setPlainText(fromCp1252Lines(dlg.Lignes).join(QChar('\n')));
  RadioStyleDLG->setItemIndex(dlg.Style);
  RadioBoutonsDLG->setItemIndex(dlg.Boutons);
  CheckAide->setChecked(dlg.Aide);
  context->setText(fromCp1252(dlg.Contexte));
  checkOne({StandartDLG, If_DLG, Case_DLG}, dlg.Sortie);
  RadioStyleDLGClick();
  const TAppelBOX box = initialCallBOX();
  TitreBox->setText(fromCp1252(box.Titre));
  Memo2->setPlainText(fromCp1252Lines(box.Lignes).join(QChar('\n')));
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
  // The keys of the buttons, which take no focus, on each page, and of the
  // about box: the key of help, as the menu item "?" is the program's help.
  for (TSpeedButton* button : {VoirDLG, SpeedButton2}) giveKey(button, Qt::ALT | Qt::Key_V);
  for (TSpeedButton* button : {ConstruireDLG, SpeedButton3}) giveKey(button, Qt::ALT | Qt::Key_C);
  N1->setToolTip(QStringLiteral("A propos"));
  giveKey(N1, QKeySequence::HelpContents);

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
  if (!event->spontaneous()) centreOnScreen(this);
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
  GeneratedSource source = GenererSourceDLG(LireAppelDLG());
  ClipboardDLG->setLines(std::move(source));
  ClipboardDLG->exec();
}

void TFormGenerale::SpeedButton3Click() {
  GeneratedSource source = GenererSourceBOX(LireAppelBOX());
  ClipboardDLG->setLines(std::move(source));
  ClipboardDLG->exec();
}

void TFormGenerale::N1Click() { AboutBox->exec(); }

// The composing fields let in only what the code page holds; text the
// program put there is held to the same.
TAppelDLG TFormGenerale::LireAppelDLG() const {
  return {Memo1->displayedLinesCp1252(), RadioStyleDLG->ItemIndex(),
          RadioBoutonsDLG->ItemIndex(),  CheckAide->isChecked(),
          toCp1252Kept(context->Text()), outputForm(StandartDLG, If_DLG)};
}

TAppelBOX TFormGenerale::LireAppelBOX() const {
  return {toCp1252Kept(TitreBox->text()),
          Memo2->displayedLinesCp1252(),
          RadioStyleBox->ItemIndex(),
          RadioBoutonsBOX->ItemIndex(),
          Premier->isChecked()  ? 1
          : Second->isChecked() ? 2
                                : 3,
          outputForm(Standart, IF_)};
}
