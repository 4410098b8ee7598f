#include "CodePageEdits.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

#include "CodePage.h"

CodePageMemo::CodePageMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QStringList CodePageMemo::displayedLines() const {
  // A window that has never been shown still owes the field and its
  // viewport their resize events; the width of the layout comes from them.
  auto* self = const_cast<CodePageMemo*>(this);
  for (QWidget* w : {static_cast<QWidget*>(self), self->viewport()}) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    QResizeEvent resize(w->size(), QSize());
    QGuiApplication::sendEvent(w, &resize);
  }
  QStringList lines;
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    // The field lays out only the blocks it has had to show; asking for a
    // block's extent lays it out at the field's width.
    layout->blockBoundingRect(block);
    const QTextLayout* text = block.layout();
    const QString paragraph = block.text();
    if (text->lineCount() == 0) {
      lines.append(paragraph);
      continue;
    }
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      QString shown = paragraph.mid(line.textStart(), line.textLength());
      // A soft line break ends its line; it is not part of the text.
      if (shown.endsWith(QChar::LineSeparator)) shown.chop(1);
      lines.append(shown);
    }
  }
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void CodePageMemo::keyPressEvent(QKeyEvent* event) {
  // Shift+Return would put a soft line break inside the paragraph; make it
  // the plain new line the user sees.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::ShiftModifier) {
    QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(),
                    event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  const QString typed = event->text();
  const QString kept = withoutUnencodable(typed);
  if (kept != typed && !isReadOnly()) {
    if (!kept.isEmpty()) insertPlainText(kept);
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CodePageMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString kept = withoutUnencodable(event->commitString());
  if (kept == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&filtered);
  event->setAccepted(filtered.isAccepted());
}

// Pasting and dropping both come here.
void CodePageMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QMimeData kept;
  kept.setText(withoutUnencodable(source->text()));
  QPlainTextEdit::insertFromMimeData(&kept);
}

namespace {
// The line edit hands every change, typed, pasted, dropped or composed, to
// its validator, which may change it before it is shown.
class CodePageValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const QString before = input.left(pos);
    const QString keptBefore = withoutUnencodable(before);
    input = keptBefore + withoutUnencodable(input.mid(pos));
    pos = static_cast<int>(keptBefore.size());
    return Acceptable;
  }
};
}  // namespace

CodePageEdit::CodePageEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new CodePageValidator(this));
}

// A change the validator makes costs the field its undo history, so the
// paste key, the usual way in, leaves the characters out beforehand.
void CodePageEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste && !isReadOnly()) {
    insert(withoutUnencodable(QGuiApplication::clipboard()->text()));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}
