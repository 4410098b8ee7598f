// SPDX-License-Identifier: MIT
#include "Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

// What the window manager adds around a window: the active window's own
// frame where it has one, else a title bar's worth as a guess.
QMargins frameMargins(const QStyle* style) {
  if (QWidget* active = QApplication::activeWindow()) {
    const QRect frame = active->frameGeometry(), inner = active->geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (!m.isNull()) return m;
  }
  return QMargins(4, style->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 4, 4);
}

// How a word-wrapped label lays out and draws plain text: a tab goes to the
// next stop, every eight widths of an "x".
constexpr int LabelFlags = Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs;
qreal tabStop(const QFont& font) { return QFontMetrics(font).horizontalAdvance(u'x') * 8; }

// The size the text takes when wrapped at `width`, or nothing as soon as it
// is taller than `limit`: a text of megabytes is never laid out whole.
std::optional<QSize> wrappedSize(const QString& text, const QFont& font, int width,
                                 QTextOption::WrapMode mode, int limit) {
  QTextOption option;
  option.setWrapMode(mode);
  option.setTabStopDistance(tabStop(font));
  // No glyph is narrower than a pixel: a paragraph longer than this cannot
  // fit, and only this much of it is laid out to find out.
  const qsizetype most = (qsizetype(limit / QFontMetrics(font).lineSpacing()) + 2) * (width + 1);
  qreal height = 0, widest = 0;
  for (qsizetype start = 0;;) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    if (end - start > most) return std::nullopt;
    QTextLayout layout(text.mid(start, end - start), font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(width);
      height += line.height();
      widest = std::max(widest, line.naturalTextWidth());
      if (height > limit) return std::nullopt;
    }
    layout.endLayout();
    if (end == text.size()) break;
    start = end + 1;
  }
  return QSize(int(std::ceil(widest)), int(std::ceil(height)));
}

// The width of a paragraph as a line that does not wrap draws it (its
// trailing blanks left out, as where a line wraps).
qreal shapedWidth(QStringView paragraph, const QFont& font, const QTextOption& option) {
  QTextLayout layout(paragraph.toString(), font);
  layout.setTextOption(option);
  layout.setCacheEnabled(false);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  qreal width = 0;
  if (line.isValid()) {
    line.setLineWidth(1e9);
    width = line.naturalTextWidth();
  }
  layout.endLayout();
  return width;
}

// How wide the text is once wrapped at `limit`: its widest paragraph, or
// `limit` as soon as one is that wide. Shaping every paragraph of megabytes
// would cost as much again as showing them: past the first ones, a
// paragraph of Latin-1 without tabs counts as the sum of its characters'
// advances, which kerning and ligatures only narrow, so the field may come
// out a little wider than its widest line, never narrower.
int textWidth(const QString& text, const QFont& font, int limit) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(tabStop(font));
  constexpr qsizetype shapedAtMost = 64 * 1024;  // characters
  // No glyph but a mark is narrower than a pixel: this much of a paragraph
  // is shaped first, and the rest only when that is not yet as wide.
  const qsizetype head = 2 * (qsizetype(limit) + 1);
  const QFontMetricsF metrics(font);
  std::array<qreal, 256> advances{};
  bool haveAdvances = false;
  qsizetype shaped = 0;
  qreal widest = 0;
  for (qsizetype start = 0; widest < limit;) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    const QStringView paragraph = QStringView(text).mid(start, end - start);
    std::optional<qreal> summed;
    if (shaped >= shapedAtMost) {
      if (!haveAdvances) {
        for (std::size_t c = 0; c < advances.size(); ++c)
          advances[c] = metrics.horizontalAdvance(QChar(char16_t(c)));
        haveAdvances = true;
      }
      qreal sum = 0;
      for (QChar c : paragraph) {
        if (c.unicode() >= advances.size() || c == u'\t') {
          sum = -1;
          break;
        }
        sum += advances[c.unicode()];
        if (sum >= limit) break;
      }
      if (sum >= 0) summed = sum;
    }
    if (summed) {
      widest = std::max(widest, *summed);
    } else {
      qreal width = shapedWidth(paragraph.left(head), font, option);
      if (width < limit && paragraph.size() > head) width = shapedWidth(paragraph, font, option);
      widest = std::max(widest, width);
      shaped += std::min(paragraph.size(), head);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return std::min(limit, int(std::ceil(widest)));
}

// A text too large for the screen, in a read-only field that scrolls and
// wraps it at its width (a word longer than a line is broken anywhere), as
// wide as its widest line up to `wrapWidth`: the lines the composing page
// hands over are narrower than that, and fill the field. It lays out only
// what it shows, so a message of megabytes opens at once.
QPlainTextEdit* scrollingMessage(const QString& text, const QFont& font, int wrapWidth,
                                 QSize room) {
  auto* edit = new QPlainTextEdit;
  edit->setFont(font);
  edit->setReadOnly(true);
  // Read with the keyboard too: arrows, Page Down, Ctrl+End.
  edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit->setUndoRedoEnabled(false);
  edit->setFrameShape(QFrame::NoFrame);
  edit->setTabChangesFocus(true);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit->setTabStopDistance(tabStop(font));
  edit->document()->setDocumentMargin(0);
  // On the dialog's own background, as the label of a shorter text.
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);

  const int bar = edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
  const int most = std::min(wrapWidth, room.width() - bar);
  const int width = std::min(most, textWidth(text, font, most) + 1);
  // A short text too wide for a label (one long word) takes only its height.
  const auto needed =
      wrappedSize(text, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere, room.height());
  // Sized first, so that the text is laid out once, at its final width.
  edit->setFixedSize(width + bar, needed ? needed->height() : room.height());
  edit->setPlainText(text);
  return edit;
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

    constexpr QMargins margins(16, 16, 16, 12);
    constexpr int spacing = 16;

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

    auto* top = new QHBoxLayout;
    top->setSpacing(spacing);
    int besidePicture = 0;
    if (!d.picture.isEmpty()) {
      auto* picture = new QLabel;
      picture->setObjectName(QStringLiteral("picture"));
      picture->setPixmap(renderPicture(d.picture, screen ? screen->devicePixelRatio() : 1.0));
      picture->setFixedSize(PictureSize, PictureSize);
      top->addWidget(picture, 0, Qt::AlignTop);
      besidePicture = PictureSize + spacing;
    }

    // The room the text may take so that the whole dialog, frame and buttons
    // included, stays in the screen's available area.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect client = available - frameMargins(style());
    // On a screen too small even for that, a few lines and a short width.
    const QFontMetrics metrics(font());
    const QSize room(std::max(client.width() - margins.left() - margins.right() - besidePicture,
                              10 * metrics.averageCharWidth()),
                     std::max(client.height() - margins.top() - margins.bottom() - spacing -
                                  row->sizeHint().height(),
                              3 * metrics.lineSpacing()));
    const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;

    QString shown = d.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    // A line that ends at a soft hyphen was broken there (a field that wraps
    // at one gives such lines): its hyphen shows, as where the label itself
    // breaks a line at one.
    shown.replace(QStringLiteral("\u00AD\n"), QStringLiteral("-\n"));
    const QFont font = this->font();
    const auto asLabel = wrappedSize(shown, font, wrapWidth, QTextOption::WordWrap, room.height());
    QWidget* message = nullptr;
    if (asLabel && asLabel->width() <= room.width()) {
      auto* label = new QLabel;
      label->setFont(font);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setText(shown);
      // Measured as the label draws it, and as tall as the label's own
      // layout at that width says.
      const QRect needed =
          QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 1 << 20), LabelFlags, shown);
      const int width = std::min(needed.width() + 1, room.width());
      const int height = std::max(needed.height(), label->heightForWidth(width));
      if (height <= room.height()) {
        label->setFixedSize(width, height);
        message = label;
      } else {
        delete label;
      }
    }
    if (!message) message = scrollingMessage(shown, font, wrapWidth, room);
    message->setObjectName(QStringLiteral("message"));
    top->addWidget(message, 0, Qt::AlignVCenter);
    top->addStretch();  // a wide button row leaves the room on the right

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    layout->addLayout(top);
    layout->addLayout(row);

    if (d.defaultButton >= 0) {
      buttons_[d.defaultButton]->setDefault(true);
      buttons_[d.defaultButton]->setFocus();
    }
  }

 protected:
  // Centred once the size is final, just before the window appears, and
  // kept inside the available area (clear of panels and docks).
  void showEvent(QShowEvent* event) override {
    if (QScreen* screen = dialogScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->geometry().center());
      const QRect available = screen->availableGeometry();
      if (frame.right() > available.right()) frame.moveRight(available.right());
      if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
      if (frame.left() < available.left()) frame.moveLeft(available.left());
      if (frame.top() < available.top()) frame.moveTop(available.top());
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
