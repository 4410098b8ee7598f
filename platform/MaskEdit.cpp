#include "MaskEdit.h"

#include <QStringList>

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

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
}

QString TMaskEdit::Text() const {
  QString shown = keepLiterals_ || inputMask().isEmpty() ? displayText() : text();
  qsizetype end = shown.size();
  while (end > 0 && (shown.at(end - 1) == QLatin1Char(' ') || shown.at(end - 1) == blank_)) --end;
  shown.truncate(end);
  return shown;
}
