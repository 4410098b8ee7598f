#include "Fiche_Generale.h"

#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "CodePage.h"
#include "Fonts.h"
#include "Generator.h"
#include "Preview.h"
#include "about.h"
#include "copyDLG.h"

TFormGenerale* FormGenerale = nullptr;

namespace {
template <std::size_t N>
QStringList captions(const std::array<std::string_view, N>& table) {
  QStringList items;
  for (std::string_view caption : table) items.append(fromCp1252(caption));
  return items;
}

// The composing fields let in only what the code page holds; text the
// program put there is held to the same. One conversion in the usual case:
// a large message has thousands of lines.
std::string bytesOf(const QString& text) {
  if (std::optional<std::string> bytes = toCp1252(text)) return std::move(*bytes);
  return toCp1252(withoutUnencodable(text)).value_or(std::string());
}

std::vector<std::string> memoLines(const CodePageMemo* memo) {
  const QStringList shown = memo->displayedLines();
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(shown.size()));
  // The whole page in one conversion: opening the converter costs more than
  // converting a line. The code page has one byte per character, so each
  // line is the next slice of its own length.
  if (const std::optional<std::string> bytes = toCp1252(shown.join(QString()))) {
    std::size_t at = 0;
    for (const QString& line : shown) {
      lines.emplace_back(*bytes, at, static_cast<std::size_t>(line.size()));
      at += static_cast<std::size_t>(line.size());
    }
    return lines;
  }
  for (const QString& line : shown) lines.push_back(bytesOf(line));
  return lines;
}

TSortie outputForm(const QAbstractButton* bare, const QAbstractButton* ifForm) {
  return bare->isChecked() ? soStandart : ifForm->isChecked() ? soIf : soCase;
}
}  // namespace

TFormGenerale::TFormGenerale(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  // A sizeable frame that can be minimised but not maximised.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  // Designer files know point sizes only; the windows were drawn for 11 pixels.
  // The final font in one change, before the radio buttons exist: every change
  // lays out again the text of each field and caption.
  QFont windowFont = font();
  windowFont.setPixelSize(11);
  setFont(adoptedWindowsFont(windowFont));
  adoptWindowsFonts(this);

  RadioStyleDLG->setItems(captions(StyleCaptionsDLG));
  RadioStyleDLG->setItemIndex(0);
  RadioBoutonsDLG->setItems(captions(ButtonCaptionsDLG));
  RadioBoutonsDLG->setItemIndex(0);
  RadioStyleBox->setItems(captions(StyleCaptionsBOX));
  RadioStyleBox->setItemIndex(0);
  RadioBoutonsBOX->setItems(captions(ButtonCaptionsBOX));
  RadioBoutonsBOX->setItemIndex(0);
  for (QWidget* group : {SortieDLG, GroupSortie, GroupDefaut}) keepTabStopOnChecked(group);

  const std::pair<QSvgWidget*, const char*> pictures[] = {
      {warning, "warning"},           {error, "error"},          {information, "information"},
      {confirmation, "confirmation"}, {Exclamation, "warning"},  {Stop, "error"},
      {Information2, "information"},  {Question, "confirmation"}};
  for (const auto& [picture, name] : pictures)
    picture->load(QStringLiteral(":/platform/pictures/%1.svg").arg(QLatin1String(name)));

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

  // A first guess; the window fits itself to its pages when first shown.
  resize(530, 468);
  setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                  screen()->availableGeometry()));
}

// The page control knows its frame only once shown; then the window takes
// the size at which each page is exactly its panel, fill and bevel.
void TFormGenerale::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (fitted_) return;
  fitted_ = true;
  const int bevel = Panel1->frameWidth();
  resize(size() + DCFormFill2->size() + QSize(2 * bevel, 2 * bevel) - TabSheet1->size());
  setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                  screen()->availableGeometry()));
}

void TFormGenerale::RadioStyleDLGClick() {
  const int style = RadioStyleDLG->ItemIndex();
  warning->setVisible(style == 0);
  error->setVisible(style == 1);
  information->setVisible(style == 2);
  confirmation->setVisible(style == 3);
}

void TFormGenerale::RadioBoutonsDLGClick() {
  StandartDLG->setChecked(true);
  If_DLG->setEnabled(true);
  Case_DLG->setEnabled(true);
  const int count = buttonCount(RadioBoutonsDLG->ItemIndex());
  if (!offersOutput(count, soIf)) If_DLG->setEnabled(false);
  if (!offersOutput(count, soCase)) Case_DLG->setEnabled(false);
}

void TFormGenerale::CheckAideClick() { context->setEnabled(CheckAide->isChecked()); }

void TFormGenerale::RadioStyleBoxClick() {
  const int style = RadioStyleBox->ItemIndex();
  Exclamation->setVisible(style == 0);
  Stop->setVisible(style == 1);
  Information2->setVisible(style == 2);
  Question->setVisible(style == 3);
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
  const int count = buttonCount(RadioBoutonsBOX->ItemIndex());
  if (!offersDefault(count, 2)) Second->setEnabled(false);
  if (!offersDefault(count, 3)) Troisieme->setEnabled(false);
  if (!offersOutput(count, soIf)) IF_->setEnabled(false);
  if (!offersOutput(count, soCase)) Case_->setEnabled(false);
}

void TFormGenerale::VoirDLGClick() { VisionnerDLG(LireAppelDLG()); }

void TFormGenerale::SpeedButton2Click() { VisionnerBOX(LireAppelBOX()); }

void TFormGenerale::ConstruireDLGClick() {
  ClipboardDLG->setLines(GenererSourceDLG(LireAppelDLG()));
  ClipboardDLG->exec();
}

void TFormGenerale::SpeedButton3Click() {
  ClipboardDLG->setLines(GenererSourceBOX(LireAppelBOX()));
  ClipboardDLG->exec();
}

void TFormGenerale::N1Click() { AboutBox->exec(); }

TAppelDLG TFormGenerale::LireAppelDLG() const {
  return {memoLines(Memo1),       RadioStyleDLG->ItemIndex(), RadioBoutonsDLG->ItemIndex(),
          CheckAide->isChecked(), bytesOf(context->Text()),   outputForm(StandartDLG, If_DLG)};
}

TAppelBOX TFormGenerale::LireAppelBOX() const {
  return {bytesOf(TitreBox->text()),
          memoLines(Memo2),
          RadioStyleBox->ItemIndex(),
          RadioBoutonsBOX->ItemIndex(),
          Premier->isChecked()  ? 1
          : Second->isChecked() ? 2
                                : 3,
          outputForm(Standart, IF_)};
}
