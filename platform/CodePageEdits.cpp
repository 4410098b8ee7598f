// SPDX-License-Identifier: MIT
#include "CodePageEdits.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

#include "UnicodeText.h"

CodePageMemo::CodePageMemo(QWidget* parent) : TextMemo(parent) {
  // Typing, composing, pasting, dropping, a program or an assistive tool
  // setting the text: every way in ends in a change of the document.
  connect(document(), &QTextDocument::contentsChange, this, &CodePageMemo::compose);
}

void CodePageMemo::readDisplayedLines(const std::function<void(QStringView)>& take) const {
  // A window that has never been shown still owes the field and its
  // viewport their resize events; the width of the layout comes from them.
  auto* self = const_cast<CodePageMemo*>(this);
  for (QWidget* w : {static_cast<QWidget*>(self), self->viewport()}) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    QResizeEvent resize(w->size(), QSize());
    QGuiApplication::sendEvent(w, &resize);
  }
  // Each paragraph is laid out as the field lays it out (at the viewport's
  // width less the document's margins, with the document's text options and
  // the paragraph's font) in a layout of its own, dropped once its lines are
  // read: laying out the field's own blocks would keep the shaped text of a
  // whole pasted book in memory.
  const QTextDocument* doc = document();
  const QTextOption option = doc->defaultTextOption();
  const qreal width = (lineWrapMode() == NoWrap ? qreal(INT_MAX) : qreal(viewport()->width())) -
                      2 * doc->documentMargin();
  const bool markedEnds = option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators;
  QPaintDevice* device = doc->documentLayout()->paintDevice();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QString paragraph = block.text();
    const QFont font = block.charFormat().font();
    const qreal room =
        width - (markedEnds ? QFontMetricsF(font).horizontalAdvance(QChar(0x21B5)) : 0);
    QTextLayout layout(paragraph, font, device);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(room);
    layout.endLayout();
    if (layout.lineCount() == 0) {
      take(paragraph);
      continue;
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      QStringView shown = QStringView(paragraph).mid(line.textStart(), line.textLength());
      // A soft line break ends its line; it is not part of the text.
      if (shown.endsWith(QChar::LineSeparator)) shown.chop(1);
      take(shown);
    }
  }
}

QStringList CodePageMemo::displayedLines() const {
  QStringList lines;
  readDisplayedLines([&](QStringView line) { lines.append(line.toString()); });
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::vector<std::string> CodePageMemo::displayedLinesUtf8() const {
  std::vector<std::string> lines;
  readDisplayedLines([&](QStringView line) { lines.push_back(utf8Text(line)); });
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// A change composes with the characters around it: a mark typed after its
// letter, or a letter and its mark brought together by a deletion. Only
// the text that composing changes is replaced, in the same undoable step.
void CodePageMemo::compose(int position, int removed, int added) {
  Q_UNUSED(removed);
  if (composing_) return;
  QTextDocument* doc = document();
  const int last = doc->characterCount() - 1;  // the last paragraph's end is not text
  const int start = std::clamp(position, 0, last);
  const int end = std::clamp(position + std::max(added, 0), start, last);
  // Composing crosses few characters: a stretch longer than composedText
  // composes is kept as it is, so this many on each side are enough to find
  // where it starts and stops.
  constexpr int Reach = int(LongestComposedStretch) + 1;
  const int from = std::max(0, start - Reach), to = std::min(last, end + Reach);
  QTextCursor range(doc);
  range.setPosition(from);
  range.setPosition(to, QTextCursor::KeepAnchor);
  const QString around = range.selectedText();  // a paragraph break as U+2029
  qsizetype a = start - from, b = end - from;
  while (!composesApart(around, a)) --a;
  while (!composesApart(around, b)) ++b;
  if ((a == 0 && from > 0) || (b == around.size() && to < last)) return;  // too long
  const QStringView text = QStringView(around).mid(a, b - a);
  const QString composed = composedText(text);
  if (composed == text) return;
  qsizetype head = 0, tail = 0;
  const qsizetype shorter = std::min(composed.size(), text.size());
  while (head < shorter && composed[head] == text[head]) ++head;
  while (tail < shorter - head &&
         composed[composed.size() - 1 - tail] == text[text.size() - 1 - tail])
    ++tail;
  if (head > 0 && head < text.size() && text[head].isLowSurrogate())
    --head;  // a pair is replaced whole
  if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
  composing_ = true;
  QTextCursor cut(doc);
  cut.joinPreviousEditBlock();
  cut.setPosition(from + static_cast<int>(a + head));
  cut.setPosition(from + static_cast<int>(b - tail), QTextCursor::KeepAnchor);
  cut.insertText(composed.mid(head, composed.size() - head - tail));
  cut.endEditBlock();
  composing_ = false;
}

void CodePageMemo::keyPressEvent(QKeyEvent* event) {
  // Shift+Return would put a soft line break inside the paragraph; make it
  // the plain new line the user sees.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::ShiftModifier) {
    QKeyEvent unshifted(event->type(), event->key(), Qt::NoModifier, event->text(),
                        event->isAutoRepeat(), event->count());
    TextMemo::keyPressEvent(&unshifted);
    event->setAccepted(unshifted.isAccepted());
    return;
  }
  TextMemo::keyPressEvent(event);
}

namespace {
// What a line edit keeps of a text: its line ends as blanks, composed.
QString kept(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (const char16_t end :
       {u'\r', u'\n', char16_t(QChar::LineSeparator), char16_t(QChar::ParagraphSeparator)})
    text.replace(QChar(end), u' ');
  return composedText(text);
}

bool breaksLine(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The line edit hands every change, typed, pasted, dropped, composed or set,
// to its validator, which may change it before it is shown.
class ComposingValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    if (std::none_of(input.begin(), input.end(), breaksLine) && composedText(input) == input)
      return Acceptable;
    const qsizetype before = kept(input.left(pos)).size();
    input = kept(input);
    pos = static_cast<int>(std::min(before, input.size()));
    return Acceptable;
  }
};
}  // namespace

CodePageEdit::CodePageEdit(QWidget* parent) : TextLine(parent) {
  setValidator(new ComposingValidator(this));
}

// A change the validator makes costs the field its undo history, so a paste,
// the usual way in, is made what the field keeps beforehand.
void CodePageEdit::insertPasted(const QString& text) { insert(kept(text)); }
