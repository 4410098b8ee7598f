#include "Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <array>

namespace {

struct DlgButtonKind {
  TMsgDlgBtn bit;
  const char* caption;
  int result;
};

// In bit order, which is also the order left to right.
constexpr std::array<DlgButtonKind, 11> DlgButtonKinds{{
    {mbYes, "&Oui", mrYes},
    {mbNo, "&Non", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Annuler", mrCancel},
    {mbAbort, "&Abandon", mrAbort},
    {mbRetry, "&Retenter", mrRetry},
    {mbIgnore, "&Ignorer", mrIgnore},
    {mbAll, "&Tous", mrAll},
    {mbNoToAll, "N&on \u00E0 tout", mrNoToAll},
    {mbYesToAll, "Oui \u00E0 &tout", mrYesToAll},
    {mbHelp, "&Aide", mrNone},
}};

int indexOfResult(const DialogDescription& d, int result) {
  for (std::size_t i = 0; i < d.buttons.size(); ++i)
    if (d.buttons[i].closes && d.buttons[i].result == result) return static_cast<int>(i);
  return -1;
}

// The first of the results, in order of preference, that the dialog has.
int firstOf(const DialogDescription& d, std::initializer_list<int> results) {
  for (int r : results)
    if (int i = indexOfResult(d, r); i >= 0) return i;
  return -1;
}

}  // namespace

DialogDescription describeMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                     int /*helpContext*/) {
  DialogDescription d;
  d.text = text;
  switch (type) {
    case mtWarning:
      d.title = QStringLiteral("Avertissement");
      d.picture = PictureWarning;
      break;
    case mtError:
      d.title = QStringLiteral("Erreur");
      d.picture = PictureError;
      break;
    case mtInformation:
      d.title = QStringLiteral("Information");
      d.picture = PictureInformation;
      break;
    case mtConfirmation:
      d.title = QStringLiteral("Confirmation");
      d.picture = PictureConfirmation;
      break;
    case mtCustom: d.title = QCoreApplication::applicationName(); break;
  }
  // A dialog with no button but Help could never be closed: give it OK.
  const TMsgDlgButtons closing = mbSet(
      {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll});
  if ((buttons & closing) == 0) buttons |= mbSet({mbOK});
  for (const DlgButtonKind& k : DlgButtonKinds)
    if (buttons & (1u << k.bit))
      d.buttons.push_back({QString::fromUtf8(k.caption), k.result, k.bit != mbHelp});
  d.defaultButton = firstOf(d, {mrOk, mrYes, mrRetry});
  if (d.defaultButton < 0) d.defaultButton = 0;
  d.escapeButton = firstOf(d, {mrCancel, mrNo, mrOk});
  return d;
}

DialogDescription describeMessageBox(const QString& text, const QString& caption, unsigned flags) {
  DialogDescription d;
  d.text = text;
  d.title = caption;
  switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: d.picture = PictureError; break;
    case MB_ICONQUESTION: d.picture = PictureConfirmation; break;
    case MB_ICONEXCLAMATION: d.picture = PictureWarning; break;
    case MB_ICONINFORMATION: d.picture = PictureInformation; break;
    default: break;
  }
  const DialogButton ok{QStringLiteral("OK"), IDOK};
  const DialogButton cancel{QStringLiteral("Annuler"), IDCANCEL};
  const DialogButton yes{QStringLiteral("&Oui"), IDYES};
  const DialogButton no{QStringLiteral("&Non"), IDNO};
  const DialogButton retry{QString::fromUtf8("&R\u00E9essayer"), IDRETRY};
  const DialogButton abort{QStringLiteral("&Abandonner"), IDABORT};
  const DialogButton ignore{QStringLiteral("&Ignorer"), IDIGNORE};
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: d.buttons = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: d.buttons = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: d.buttons = {yes, no, cancel}; break;
    case MB_YESNO: d.buttons = {yes, no}; break;
    case MB_RETRYCANCEL: d.buttons = {retry, cancel}; break;
    default: d.buttons = {ok}; break;  // MB_OK, and sets we do not know
  }
  const int wanted = static_cast<int>((flags & MB_DEFMASK) >> 8);
  d.defaultButton = wanted < static_cast<int>(d.buttons.size()) ? wanted : 0;
  d.escapeButton = indexOfResult(d, IDCANCEL);
  if (d.escapeButton < 0 && d.buttons.size() == 1) d.escapeButton = 0;
  return d;
}

namespace {

QScreen* dialogScreen() {
  if (QWidget* active = QApplication::activeWindow(); active && active->screen())
    return active->screen();
  return QGuiApplication::primaryScreen();
}

class MessageDialog : public QDialog {
 public:
  explicit MessageDialog(const DialogDescription& d) : description_(d) {
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(d.title);
    setWindowModality(Qt::ApplicationModal);
    setProperty("picture", d.picture);
    // A title and a close box only, and no close box where Escape does
    // nothing: the close box would not close the dialog either.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.escapeButton >= 0) flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    QScreen* screen = dialogScreen();

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    if (!d.picture.isEmpty()) {
      auto* picture = new QLabel;
      picture->setObjectName(QStringLiteral("picture"));
      picture->setPixmap(renderPicture(d.picture, screen ? screen->devicePixelRatio() : 1.0));
      picture->setFixedSize(PictureSize, PictureSize);
      top->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* message = new QLabel;
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    QString shown = d.text;
    shown.replace(QRegularExpression(QStringLiteral("\r\n|\r")), QStringLiteral("\n"));
    message->setText(shown);
    const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;
    const QRect needed =
        QFontMetrics(message->font())
            .boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, shown);
    message->setFixedSize(needed.width() + 1, needed.height());
    top->addWidget(message, 0, Qt::AlignVCenter);
    top->addStretch();  // a wide button row leaves the room on the right

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
      auto* button = new QPushButton(d.buttons[i].caption);
      button->setMinimumSize(75, 25);
      const DialogButton b = d.buttons[i];
      if (b.closes) connect(button, &QPushButton::clicked, this, [this, b] { done(b.result); });
      buttons_.push_back(button);
      row->addWidget(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(row);

    if (d.defaultButton >= 0) {
      buttons_[d.defaultButton]->setDefault(true);
      buttons_[d.defaultButton]->setFocus();
    }
  }

 protected:
  // Centred once the size is final, just before the window appears.
  void showEvent(QShowEvent* event) override {
    if (QScreen* screen = dialogScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->geometry().center());
      move(frame.topLeft());
    }
    QDialog::showEvent(event);
  }

 public:
  // Escape and the close box come here: they press the Escape button, if any.
  void reject() override {
    if (description_.escapeButton >= 0) buttons_[description_.escapeButton]->click();
  }

 private:
  DialogDescription description_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace

int showDialog(const DialogDescription& description) {
  QPointer<QWidget> previous = QApplication::activeWindow();
  int result;
  {
    MessageDialog dialog(description);
    result = dialog.exec();
  }
  if (previous && previous->isVisible()) previous->activateWindow();
  return result;
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  return showDialog(describeMessageDlg(text, type, buttons, helpContext));
}

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
  return showDialog(describeMessageBox(text, caption, flags));
}
