// SPDX-License-Identifier: MIT
// Windows-1252 conversion: single texts, line lists, what the code page lacks.
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "CodePage.h"
#include "WindowCheck.h"

class CodePageTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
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
};

// The name every refusal gives a character: the command line's, the
// file writer's.
void CodePageTest::characterNames_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("at");
  QTest::addColumn<QString>("name");
  QTest::newRow("letter") << QString::fromUtf8("aйb") << 1 << QString::fromUtf8("« й » (U+0439)");
  QTest::newRow("pair of surrogates") << QString::fromUtf8("x😀") << 1
                                      << QString::fromUtf8("« 😀 » (U+1F600)");
  QTest::newRow("control character") << QString("a\tb") << 1 << QString("U+0009");
  QTest::newRow("invisible") << QString::fromUtf8("​") << 0 << QString("U+200B");
  QTest::newRow("lone high surrogate at the end") << (QString("a") + QChar(0xD83D)) << 1
                                                  << QString("U+D83D");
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
    QSKIP("this Qt has no converter for windows-1252 to compare with (built without ICU, as "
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
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    const bool encodes = !encoder.hasError() && bytes.size() == 2;
    qsizetype bad = -1;
    const std::optional<std::string> ours = toCp1252(text, &bad);
    if (ours.has_value() != encodes || (encodes && QByteArray::fromStdString(*ours) != bytes) ||
        (!encodes && bad != 0) || isCp1252(c) != encodes)
      QFAIL(qPrintable(QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0'))));
  }
  for (const char32_t beyond : {0x10000u, 0x1F600u, 0x10FFFFu}) QVERIFY(!isCp1252(beyond));
}

QTEST_MAIN(CodePageTest)
#include "test_codepage.moc"
