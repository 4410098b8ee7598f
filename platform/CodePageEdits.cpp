// SPDX-License-Identifier: MIT
#include "CodePageEdits.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include "CodePage.h"

namespace {
// Where the character starting at i ends: a pair of surrogates is one.
qsizetype characterEnd(const QString& text, qsizetype i) {
  const bool pair =
      text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
  return i + (pair ? 2 : 1);
}

bool encodable(QStringView character) {
  if (character.size() == 2) return false;  // nothing beyond the basic plane is in the code page
  return !character.at(0).isSurrogate() && isCp1252(character.at(0).unicode());
}

void addOnce(QStringList& list, const QString& character) {
  if (!list.contains(character)) list.append(character);
}

void showNotice(QWidget* field, QPoint globalPosition, const QStringList& characters) {
  if (characters.isEmpty() || !field->isVisible()) return;
  QToolTip::showText(globalPosition, leftOutNotice(characters), field);
}
}  // namespace

QString leftOutNotice(const QStringList& characters) {
  // Invisible and look-alike characters are told apart by their number.
  constexpr qsizetype shown = 8;
  QStringList named;
  for (qsizetype i = 0; i < characters.size() && i < shown; ++i) {
    const QString& c = characters.at(i);
    const char32_t code =
        c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode();
    const QString visible = c.size() == 1 && c.at(0).isSurrogate() ? QString() : c;
    const QString number = QString::number(static_cast<uint>(code), 16).toUpper();
    named << QString::fromUtf8("\u00AB\u00A0%1\u00A0\u00BB (U+%2)")
                 .arg(visible, number.rightJustified(4, QLatin1Char('0')));
  }
  // Four to a line, so that the tooltip stays narrow near the cursor.
  QString list;
  for (qsizetype i = 0; i < named.size(); ++i)
    list += (i == 0 ? "" : i % 4 == 0 ? ",\n" : ", ") + named.at(i);
  if (characters.size() > shown)
    list += QString::fromUtf8(" et %1 autre%2")
                .arg(characters.size() - shown)
                .arg(characters.size() - shown > 1 ? "s" : "");
  if (characters.size() == 1)
    return QString::fromUtf8(
               "Caract\u00E8re laiss\u00E9 de c\u00F4t\u00E9, la page de code "
               "Windows-1252 ne l'a pas :\n%1.")
        .arg(list);
  return QString::fromUtf8(
             "Caract\u00E8res laiss\u00E9s de c\u00F4t\u00E9, la page de code "
             "Windows-1252 ne les a pas :\n%1.")
      .arg(list);
}

CodePageMemo::CodePageMemo(QWidget* parent) : TextMemo(parent) {
  // Typing, composing, pasting, dropping, a program or an assistive tool
  // setting the text: every way in ends in a change of the document.
  connect(document(), &QTextDocument::contentsChange, this, &CodePageMemo::keepEncodable);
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

std::vector<std::string> CodePageMemo::displayedLinesCp1252() const {
  std::vector<std::string> lines;
  readDisplayedLines([&](QStringView line) { lines.push_back(toCp1252Kept(line)); });
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

void CodePageMemo::keepEncodable(int position, int removed, int added) {
  Q_UNUSED(removed);
  if (filtering_ || added <= 0) return;
  QTextDocument* doc = document();
  const int end = std::min(position + added, doc->characterCount() - 1);
  if (end <= position) return;
  QTextCursor range(doc);
  range.setPosition(position);
  range.setPosition(end, QTextCursor::KeepAnchor);
  // One position per UTF-16 unit, a paragraph break as U+2029.
  const QString text = range.selectedText();
  std::vector<std::pair<int, int>> cuts;  // start and end of each run to leave out
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype next = characterEnd(text, i);
    const QStringView c = QStringView(text).mid(i, next - i);
    if (c.at(0) != QChar::ParagraphSeparator && !encodable(c) &&
        !composesIntoCp1252(doc->characterAt(position + static_cast<int>(i) - 1), c)) {
      addOnce(leftOut_, c.toString());
      if (!cuts.empty() && cuts.back().second == position + i)
        cuts.back().second = position + static_cast<int>(next);
      else
        cuts.emplace_back(position + static_cast<int>(i), position + static_cast<int>(next));
    }
    i = next;
  }
  if (cuts.empty()) return;
  filtering_ = true;
  QTextCursor cut(doc);
  // One undoable step with the change that brought them.
  cut.joinPreviousEditBlock();
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    cut.setPosition(it->first);
    cut.setPosition(it->second, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
  }
  cut.endEditBlock();
  filtering_ = false;
  QTimer::singleShot(0, this, &CodePageMemo::tellLeftOut);
}

void CodePageMemo::tellLeftOut() {
  const QStringList characters = std::exchange(leftOut_, {});
  showNotice(this, viewport()->mapToGlobal(cursorRect().bottomLeft()), characters);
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

// A drop the field would not take whole is refused, so that a move leaves
// its source as it was.
bool CodePageMemo::takesDrop(const QString& text) const {
  return unencodableCharacters(text).isEmpty();
}

void CodePageMemo::dropRefused(const QString& text) {
  const bool first = leftOut_.isEmpty();
  for (const QString& c : unencodableCharacters(text)) addOnce(leftOut_, c);
  if (first && !leftOut_.isEmpty()) QTimer::singleShot(0, this, &CodePageMemo::tellLeftOut);
}

namespace {
// The line edit hands every change, typed, pasted, dropped, composed or set,
// to its validator, which may change it before it is shown.
// What a line edit keeps of a text. It shows a line end as a blank: the line
// end becomes one, so that the source gets what the field shows.
QString kept(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(u'\r', u' ').replace(u'\n', u' ');
  return withoutUnencodable(text);
}

class CodePageValidator : public QValidator {
 public:
  explicit CodePageValidator(CodePageEdit* edit) : QValidator(edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    const QStringList found = unencodableCharacters(input);
    const bool breaks = input.contains(u'\n') || input.contains(u'\r');
    if (found.isEmpty() && !breaks) return Acceptable;
    const QString keptBefore = kept(input.left(pos));
    input = keptBefore + kept(input.mid(pos));
    pos = static_cast<int>(keptBefore.size());
    if (!found.isEmpty()) edit_->leftOut(found);
    return Acceptable;
  }

  CodePageEdit* edit_;
};
}  // namespace

CodePageEdit::CodePageEdit(QWidget* parent) : TextLine(parent) {
  setValidator(new CodePageValidator(this));
}

void CodePageEdit::leftOut(const QStringList& characters) {
  const bool first = leftOut_.isEmpty();
  for (const QString& c : characters) addOnce(leftOut_, c);
  if (first && !leftOut_.isEmpty()) QTimer::singleShot(0, this, &CodePageEdit::tellLeftOut);
}

void CodePageEdit::tellLeftOut() {
  const QStringList characters = std::exchange(leftOut_, {});
  showNotice(this, mapToGlobal(cursorRect().bottomLeft()), characters);
}

// A change the validator makes costs the field its undo history, so a paste,
// the usual way in, leaves the characters out beforehand.
void CodePageEdit::insertPasted(const QString& text) {
  leftOut(unencodableCharacters(text));
  insert(kept(text));
}

bool CodePageEdit::takesWhole(const QString& text, int) const {
  return unencodableCharacters(text).isEmpty();
}

void CodePageEdit::dropRefused(const QString& text) { leftOut(unencodableCharacters(text)); }
