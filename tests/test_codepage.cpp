// SPDX-License-Identifier: MIT
// Windows-1252 conversion: single texts, line lists, what the code page lacks,
// decomposed accents composed first, in the fields too.
#include <QApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "Input.h"
#include "TextEntry.h"
#include "WindowCheck.h"

Q_DECLARE_METATYPE(TextSetter)

class CodePageTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    QToolTip::hideText();
    checkNoWindowLeft();
  }
  void codePage_data();
  void codePage();
  void everyByteRoundTrips();
  void withoutUnencodable_data();
  void withoutUnencodable();
  void lineLists_data();
  void lineLists();
  void sameAsTheConverter();
  void characterNames_data();
  void characterNames();
  void composedFirst_data();
  void composedFirst();
  void fieldsCompose_data();
  void fieldsCompose();
  void fieldsTyped();
};

// The name every refusal gives a character: the command line's, the
// file writer's.
void CodePageTest::characterNames_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("at");
  QTest::addColumn<QString>("name");
  QTest::newRow("letter") << QString::fromUtf8("aйb") << 1 << QString::fromUtf8("« й » (U+0439)");
  QTest::newRow("pair of surrogates")
      << QString::fromUtf8("x😀") << 1 << QString::fromUtf8("« 😀 » (U+1F600)");
  QTest::newRow("control character") << QString("a\tb") << 1 << QString("U+0009");
  QTest::newRow("invisible") << QString::fromUtf8("​") << 0 << QString("U+200B");
  // Printable to Qt, yet a terminal or a dialog breaks the line there.
  QTest::newRow("line separator") << (QString("a") + QChar(0x2028) + "b") << 1 << QString("U+2028");
  QTest::newRow("paragraph separator") << (QString(QChar(0x2029)) + "b") << 0 << QString("U+2029");
  QTest::newRow("lone high surrogate at the end")
      << (QString("a") + QChar(0xD83D)) << 1 << QString("U+D83D");
  QTest::newRow("lone low surrogate") << (QString(QChar(0xDE00)) + "a") << 0 << QString("U+DE00");
}

void CodePageTest::characterNames() {
  QFETCH(QString, text);
  QFETCH(int, at);
  QFETCH(QString, name);
  QCOMPARE(characterName(text, at), name);
}

void CodePageTest::codePage_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");  // empty when the text cannot be encoded
  QTest::addColumn<int>("firstBad");

  QTest::newRow("ascii") << QString("Ici votre message") << QByteArray("Ici votre message") << -1;
  QTest::newRow("accents, euro, oe")
      << QString::fromUtf8("été € œ") << QByteArray("\xE9t\xE9 \x80 \x9C") << -1;
  QTest::newRow("CJK") << QString::fromUtf8("ab中") << QByteArray() << 2;
  QTest::newRow("emoji") << QString::fromUtf8("é😀x") << QByteArray() << 1;
  QTest::newRow("lone surrogate") << (QString("a") + QChar(0xD800)) << QByteArray() << 1;
}

void CodePageTest::codePage() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QFETCH(int, firstBad);
  qsizetype bad = -1;
  const auto encoded = toCp1252(text, &bad);
  QCOMPARE(encoded.has_value(), firstBad < 0);
  QCOMPARE(int(bad), firstBad);
  if (encoded) {
    QCOMPARE(QByteArray::fromStdString(*encoded), bytes);
    QCOMPARE(fromCp1252(*encoded), text);
  }
}

// Every byte the model can hold decodes to a character that encodes back to it.
void CodePageTest::everyByteRoundTrips() {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString text = fromCp1252(byte);
    QCOMPARE(text.size(), 1);
    const auto back = toCp1252(text);
    QVERIFY2(back && *back == byte, qPrintable(QString::number(b, 16)));
    QVERIFY(isCp1252(text.at(0).unicode()));
  }
}

void CodePageTest::withoutUnencodable_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("kept");
  QTest::newRow("all encodable") << QString::fromUtf8("l'été € œ")
                                 << QString::fromUtf8("l'été € œ");
  QTest::newRow("CJK") << QString::fromUtf8("a中b") << "ab";
  QTest::newRow("emoji") << QString::fromUtf8("é😀x") << QString::fromUtf8("éx");
  QTest::newRow("lone surrogates") << (QString("a") + QChar(0xD800) + "b" + QChar(0xDC00)) << "ab";
  QTest::newRow("line separator") << (QString("a") + QChar::LineSeparator + "b") << "ab";
  QTest::newRow("empty") << ""
                         << "";
}

void CodePageTest::withoutUnencodable() {
  QFETCH(QString, text);
  QFETCH(QString, kept);
  QCOMPARE(::withoutUnencodable(text), kept);
}

// A character the code page lacks leaves its own line only.
void CodePageTest::lineLists_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QList<QByteArray>>("bytes");
  QTest::newRow("no lines") << QStringList{} << QList<QByteArray>{};
  QTest::newRow("one empty line") << QStringList{""} << QList<QByteArray>{""};
  QTest::newRow("lines of different lengths")
      << QStringList{QString::fromUtf8("l'été"), "", QString::fromUtf8("€ œ"), "a"}
      << QList<QByteArray>{"l'\xE9t\xE9", "", "\x80 \x9C", "a"};
  QTest::newRow("a character outside the code page")
      << QStringList{"ab", QString::fromUtf8("c中d"), QString::fromUtf8("é")}
      << QList<QByteArray>{"ab", "cd", "\xE9"};
  QTest::newRow("outside the basic plane, last line")
      << QStringList{"x", QString::fromUtf8("😀")} << QList<QByteArray>{"x", ""};
}

void CodePageTest::lineLists() {
  QFETCH(QStringList, lines);
  QFETCH(QList<QByteArray>, bytes);
  const std::vector<std::string> converted = toCp1252Lines(lines);
  QList<QByteArray> got;
  for (const std::string& line : converted) got << QByteArray::fromStdString(line);
  QCOMPARE(got, bytes);
  QStringList kept;
  for (const QString& line : lines) kept << ::withoutUnencodable(line);
  QCOMPARE(fromCp1252Lines(converted), kept);
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QCOMPARE(QByteArray::fromStdString(toCp1252Kept(lines[i])), bytes[i]);
    QCOMPARE(QByteArray::fromStdString(toCp1252Kept(QStringView(lines[i]))), bytes[i]);
    text += kept[i] + '\n';
  }
  QCOMPARE(fromCp1252Text(converted), text);
}

// The conversions answer as Qt's own converter does, for every byte and
// every character of the basic plane.
void CodePageTest::sameAsTheConverter() {
  if (!QStringDecoder("windows-1252").isValid())
    QSKIP(
        "this Qt has no converter for windows-1252 to compare with (built without ICU, as "
        "the Windows build's is)");
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    QStringDecoder decoder("windows-1252");
    const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
    QCOMPARE(fromCp1252(std::string_view(&byte, 1)), decoded);
    QCOMPARE(QByteArray::fromStdString(utf8FromCp1252(std::string_view(&byte, 1))),
             decoded.toUtf8());
    all += byte;
  }
  QCOMPARE(QByteArray::fromStdString(utf8FromCp1252(all + all)), fromCp1252(all + all).toUtf8());
  for (char32_t c = 0; c < 0x10000; ++c) {
    const QString text = QString(QChar(static_cast<char16_t>(c))) + "a";
    QStringEncoder exactEncoder("windows-1252");
    const QByteArray exactBytes = exactEncoder.encode(text);
    const bool exact = !exactEncoder.hasError() && exactBytes.size() == 2;
    // The text is composed first: U+037E is the semicolon, U+212B the letter Å.
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text.normalized(QString::NormalizationForm_C));
    const bool encodes = !encoder.hasError() && bytes.size() == 2;
    qsizetype bad = -1;
    const std::optional<std::string> ours = toCp1252(text, &bad);
    if (ours.has_value() != encodes || (encodes && QByteArray::fromStdString(*ours) != bytes) ||
        (!encodes && bad != 0) || isCp1252(c) != exact || (exact && !encodes))
      QFAIL(qPrintable(QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0'))));
  }
  for (const char32_t beyond : {0x10000u, 0x1F600u, 0x10FFFFu}) QVERIFY(!isCp1252(beyond));
}

// Decomposed accents (macOS, text copied from a PDF) are the letters of the
// code page once composed: every conversion composes before it looks at the
// code page, and names what composing leaves out by its place in the text
// as given.
void CodePageTest::composedFirst_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");  // empty when the text cannot be encoded
  QTest::addColumn<int>("firstBad");      // in the text as given
  QTest::addColumn<QString>("kept");      // withoutUnencodable
  QTest::addColumn<QStringList>("leftOut");
  const QString acute(QChar(0x0301));
  QTest::newRow("e and an acute accent") << "Cre" + acute + "er"
                                         << QByteArray(
                                                "Cr\xE9"
                                                "er")
                                         << -1 << QString::fromUtf8("Créer") << QStringList{};
  QTest::newRow("every letter decomposed")
      << QString("A") + QChar(0x030A) + "c" + QChar(0x0327) + "n" + QChar(0x0303) + "y" +
             QChar(0x0308) + "E" + QChar(0x0300)
      << QByteArray("\xC5\xE7\xF1\xFF\xC8") << -1 << QString::fromUtf8("ÅçñÿÈ") << QStringList{};
  QTest::newRow("a sign the code page has as a letter")
      << QString(QChar(0x212B)) << QByteArray("\xC5") << -1 << QString::fromUtf8("Å")
      << QStringList{};
  QTest::newRow("an accent on a letter that has none composed")
      << "x" + acute + "y" << QByteArray() << 1 << "xy" << QStringList{acute};
  QTest::newRow("two accents on one letter")
      << "e" + acute + acute << QByteArray() << 2 << QString::fromUtf8("é") << QStringList{acute};
  QTest::newRow("an accent alone at the start")
      << acute + "a" << QByteArray() << 0 << "a" << QStringList{acute};
  QTest::newRow("composed letters before the culprit")
      << "e" + acute + "e" + acute + QString::fromUtf8("☃") << QByteArray() << 4
      << QString::fromUtf8("éé") << QStringList{QString::fromUtf8("☃")};
  QTest::newRow("an accent on a letter outside the code page")
      << QString::fromUtf8("中") + acute << QByteArray() << 0 << ""
      << QStringList{QString::fromUtf8("中"), acute};
}

void CodePageTest::composedFirst() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QFETCH(int, firstBad);
  QFETCH(QString, kept);
  QFETCH(QStringList, leftOut);
  qsizetype bad = -1;
  const auto encoded = toCp1252(text, &bad);
  QCOMPARE(encoded.has_value(), firstBad < 0);
  QCOMPARE(int(bad), firstBad);
  if (encoded) QCOMPARE(QByteArray::fromStdString(*encoded), bytes);
  QCOMPARE(::withoutUnencodable(text), kept);
  QCOMPARE(unencodableCharacters(text), leftOut);
  const QByteArray keptBytes = QByteArray::fromStdString(*toCp1252(kept));
  QCOMPARE(QByteArray::fromStdString(toCp1252Kept(text)), keptBytes);
  QCOMPARE(QByteArray::fromStdString(toCp1252Kept(QStringView(text))), keptBytes);
  const std::vector<std::string> lines = toCp1252Lines({text, text});
  QCOMPARE(lines, (std::vector<std::string>{keptBytes.toStdString(), keptBytes.toStdString()}));
}

// The message and the title, whichever way a decomposed accent comes in,
// keep it: the model gets the one byte of the letter.
void CodePageTest::fieldsCompose_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<TextSetter>("set");
  for (const auto& [name, setter] : textSetters()) {
    QTest::addRow("memo, %s", name) << "memo" << setter;
    QTest::addRow("line, %s", name) << "line" << setter;
  }
}

namespace {
// The bytes the program writes for what the field holds.
std::vector<std::string> written(QWidget* widget) {
  if (auto* memo = qobject_cast<CodePageMemo*>(widget)) return memo->displayedLinesCp1252();
  return {toCp1252Kept(qobject_cast<CodePageEdit*>(widget)->text())};
}
}  // namespace

void CodePageTest::fieldsCompose() {
  QFETCH(QString, field);
  QFETCH(TextSetter, set);
  std::unique_ptr<QWidget> widget;
  if (field == "memo") widget = std::make_unique<CodePageMemo>();
  if (field == "line") widget = std::make_unique<CodePageEdit>();
  showActive(widget.get());
  widget->setFocus();
  set(widget.get(), "Cre" + QString(QChar(0x0301)) + "er, " + QChar(0x212B) + "a" + QChar(0x030A));
  QCOMPARE(written(widget.get()), std::vector<std::string>{"Cr\xE9"
                                                           "er, \xC5\xE5"});
  QCOMPARE(shownText(widget.get()).normalized(QString::NormalizationForm_C),
           QString::fromUtf8("Créer, Åå"));
  QApplication::processEvents();
  QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
}

// Typed one character at a time, the accent after its letter: the letter
// keeps it; an accent on nothing it composes with is left out, and told.
void CodePageTest::fieldsTyped() {
  const QString acute(QChar(0x0301));
  for (const bool memo : {true, false}) {
    std::unique_ptr<QWidget> widget;
    if (memo)
      widget = std::make_unique<CodePageMemo>();
    else
      widget = std::make_unique<CodePageEdit>();
    showActive(widget.get());
    widget->setFocus();
    typeText(widget.get(), "Cre" + acute + "er");
    QCOMPARE(written(widget.get()), std::vector<std::string>{"Cr\xE9"
                                                             "er"});
    typeText(widget.get(), " x" + acute);
    QCOMPARE(written(widget.get()), std::vector<std::string>{"Cr\xE9"
                                                             "er x"});
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains("U+0301"), qPrintable(QToolTip::text()));
    QToolTip::hideText();
  }
}

QTEST_MAIN(CodePageTest)
#include "test_codepage.moc"
