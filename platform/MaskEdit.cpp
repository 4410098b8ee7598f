// SPDX-License-Identifier: MIT
#include "MaskEdit.h"

#include <QStringList>
#include <QValidator>

namespace {
// The source takes the digits 0 to 9 only.
class AsciiDigitsValidator : public QValidator {
 public:
  explicit AsciiDigitsValidator(const TMaskEdit* edit) : QValidator(nullptr), edit_(edit) {}

  State validate(QString& input, int&) const override {
    for (qsizetype i = 0; i < input.size(); ++i) {
      const QChar c = input.at(i);
      if (!edit_->digitAt(i) || c.unicode() < 0x80 || !c.isNumber()) continue;
      // Qt's masks let in any number; a decimal digit of another script is
      // the same digit, a number of another kind (², Ⅻ) none.
      input[i] = c.category() == QChar::Number_DecimalDigit ? QChar(u'0' + c.digitValue())
                                                            : edit_->blank();
    }
    return Acceptable;
  }

 private:
  const TMaskEdit* edit_;
};
}  // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : TextLine(parent) {
  auto* validator = new AsciiDigitsValidator(this);
  validator->setParent(this);
  setValidator(validator);
}

namespace {
// Characters that mean something in Qt's input masks and must be escaped
// when they stand for themselves.
bool qtMaskSpecial(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}").contains(c); }
}  // namespace

QString TMaskEdit::qtInputMask(const QString& editMask) {
  const QStringList fields = editMask.split(QLatin1Char(';'));
  const QString& chars = fields.value(0);
  QString qt;
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const QChar c = chars.at(i);
    switch (c.unicode()) {
      case '0': qt += QLatin1Char('9'); break;
      case '9': qt += QLatin1Char('0'); break;
      case '#': qt += QLatin1Char('#'); break;
      case 'L': qt += QLatin1Char('A'); break;
      case 'l': qt += QLatin1Char('a'); break;
      case 'A': qt += QLatin1Char('N'); break;
      case 'a': qt += QLatin1Char('n'); break;
      case 'C': qt += QLatin1Char('X'); break;
      case 'c': qt += QLatin1Char('x'); break;
      case '>': qt += QLatin1Char('>'); break;
      case '<':
        if (i + 1 < chars.size() && chars.at(i + 1) == QLatin1Char('>')) {
          qt += QLatin1Char('!');
          ++i;
        } else {
          qt += QLatin1Char('<');
        }
        break;
      case '!': break;  // trimming of leading blanks: Qt's masks have no such thing
      case '_': qt += QLatin1Char(' '); break;
      case '\\':
        if (++i < chars.size()) {
          if (qtMaskSpecial(chars.at(i))) qt += QLatin1Char('\\');
          qt += chars.at(i);
        }
        break;
      default:
        if (qtMaskSpecial(c)) qt += QLatin1Char('\\');
        qt += c;
    }
  }
  if (qt.isEmpty()) return {};
  const QString blank =
      fields.size() > 2 && !fields.at(2).isEmpty() ? fields.at(2).left(1) : QStringLiteral("_");
  return qt + QLatin1Char(';') + blank;
}

void TMaskEdit::setEditMask(const QString& mask) {
  editMask_ = mask;
  const QStringList fields = mask.split(QLatin1Char(';'));
  keepLiterals_ = fields.size() < 2 || fields.at(1) != QLatin1String("0");
  const QString qt = qtInputMask(mask);
  blank_ = qt.isEmpty() ? QLatin1Char(' ') : qt.back();
  setInputMask(qt);
  // Each position of Qt's mask: a modifier takes none, an escape makes the
  // next character a literal.
  digits_.clear();
  const QString chars = qt.section(QLatin1Char(';'), 0, 0);
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const QChar c = chars.at(i);
    if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      digits_.push_back(false);
      continue;
    }
    digits_.push_back(QStringLiteral("09Dd#").contains(c));
  }
}

bool TMaskEdit::digitAt(qsizetype position) const {
  return position >= 0 && static_cast<std::size_t>(position) < digits_.size() &&
         digits_[static_cast<std::size_t>(position)];
}

// Tried on a copy of the field: the mask decides what it takes.
bool TMaskEdit::takesWhole(const QString& text, int position) const {
  TMaskEdit probe;
  probe.setEditMask(editMask_);
  probe.setMaxLength(maxLength());
  probe.setText(QLineEdit::text());
  probe.setCursorPosition(position);
  probe.insert(text);
  QString expected = text;
  for (QChar& c : expected)
    if (c.category() == QChar::Number_DecimalDigit) c = QChar(u'0' + c.digitValue());
  return probe.displayText().mid(position, expected.size()) == expected;
}

QString TMaskEdit::Text() const {
  QString shown = keepLiterals_ || inputMask().isEmpty() ? displayText() : text();
  qsizetype end = shown.size();
  while (end > 0 && (shown.at(end - 1) == QLatin1Char(' ') || shown.at(end - 1) == blank_)) --end;
  shown.truncate(end);
  return shown;
}
