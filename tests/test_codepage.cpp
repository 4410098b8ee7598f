// SPDX-License-Identifier: MIT
// The conversions of text: Windows-1252 (single texts, what the code page
// lacks, decomposed accents composed first), and any character composed
// (NFC) and in UTF-8, as the fields hand it to the model.
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <random>

#include "CodePage.h"
#include "UnicodeText.h"

class CodePageTest : public QObject {
  Q_OBJECT
 private slots:
  void codePage_data();
  void codePage();
  void everyByteRoundTrips();
  void sameAsTheConverter();
  void characterNames_data();
  void characterNames();
  void composedFirst_data();
  void composedFirst();
  void composedText_data();
  void composedText();
  void composedPiecesAsWhole();
  void longRunsOfMarks();
  void whereComposingStops_data();
  void whereComposingStops();
  void noPairPastTheSecondPlane();
  void utf8_data();
  void utf8();
  void utf8Lines();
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
// code page once composed: the conversion composes before it looks at the
// code page, and names what composing leaves out by its place in the text
// as given.
void CodePageTest::composedFirst_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");  // empty when the text cannot be encoded
  QTest::addColumn<int>("firstBad");      // in the text as given
  const QString acute(QChar(0x0301));
  QTest::newRow("e and an acute accent") << "Cre" + acute + "er"
                                         << QByteArray(
                                                "Cr\xE9"
                                                "er")
                                         << -1;
  QTest::newRow("every letter decomposed")
      << QString("A") + QChar(0x030A) + "c" + QChar(0x0327) + "n" + QChar(0x0303) + "y" +
             QChar(0x0308) + "E" + QChar(0x0300)
      << QByteArray("\xC5\xE7\xF1\xFF\xC8") << -1;
  QTest::newRow("a sign the code page has as a letter")
      << QString(QChar(0x212B)) << QByteArray("\xC5") << -1;
  QTest::newRow("an accent on a letter that has none composed")
      << "x" + acute + "y" << QByteArray() << 1;
  QTest::newRow("two accents on one letter") << "e" + acute + acute << QByteArray() << 2;
  QTest::newRow("an accent alone at the start") << acute + "a" << QByteArray() << 0;
  QTest::newRow("composed letters before the culprit")
      << "e" + acute + "e" + acute + QString::fromUtf8("☃") << QByteArray() << 4;
  QTest::newRow("an accent on a letter outside the code page")
      << QString::fromUtf8("中") + acute << QByteArray() << 0;
}

void CodePageTest::composedFirst() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QFETCH(int, firstBad);
  qsizetype bad = -1;
  const auto encoded = toCp1252(text, &bad);
  QCOMPARE(encoded.has_value(), firstBad < 0);
  QCOMPARE(int(bad), firstBad);
  if (encoded) QCOMPARE(QByteArray::fromStdString(*encoded), bytes);
}

// Any character, composed: a letter and its marks given apart become the
// one letter where Unicode has it, in every script; the rest is kept as it
// is, beyond the basic plane too.
void CodePageTest::composedText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("composed");
  const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
  QTest::newRow("Polish, decomposed")
      << u("Czy zapisac\u0301 zmiany ?") << u("Czy zapisa\u0107 zmiany ?");
  QTest::newRow("Polish, composed") << u("Czy zapisać zmiany ?") << u("Czy zapisać zmiany ?");
  QTest::newRow("Greek tonos") << u("\u03B1\u0301\u03BB\u03C6\u03B1")
                               << u("\u03AC\u03BB\u03C6\u03B1");
  QTest::newRow("Cyrillic short i") << u("\u0438\u0306") << u("\u0439");
  QTest::newRow("Vietnamese, two marks") << u("e\u0302\u0301") << u("\u1EBF");
  QTest::newRow("marks in any order") << u("a\u0302\u0323 a\u0323\u0302") << u("\u1EAD \u1EAD");
  QTest::newRow("Hangul jamo") << u("\u1100\u1161\u11A8") << u("\uAC01");
  QTest::newRow("a Tamil vowel sign after its consonant's sign")
      << u("\u0BC6\u0BBE") << u("\u0BCA");
  QTest::newRow("a sign that is a letter") << u("\u212B") << u("\u00C5");
  QTest::newRow("a mark with no composed form kept as it is")
      << u("x\u0301 q\u0307") << u("x\u0301 \u0071\u0307");
  QTest::newRow("a mark alone at the start") << u("\u0301a") << u("\u0301a");
  QTest::newRow("Hebrew with its points, right to left")
      << u("\u05E9\u05BC\u05C1\u05DC\u05D5\u05B9\u05DD")
      << u("\u05E9\u05BC\u05C1\u05DC\u05D5\u05B9\u05DD");
  QTest::newRow("Arabic") << u("\u0645\u0631\u062D\u0628\u0627")
                          << u("\u0645\u0631\u062D\u0628\u0627");
  QTest::newRow("CJK") << u("\u4FDD\u5B58\u3057\u307E\u3059\u304B")
                       << u("\u4FDD\u5B58\u3057\u307E\u3059\u304B");
  QTest::newRow("emoji beyond the basic plane")
      << u("\U0001F600 \U0001F44D\U0001F3FD") << u("\U0001F600 \U0001F44D\U0001F3FD");
  QTest::newRow("a letter beyond the basic plane, then more to compose")
      << u("\U00011099\U000110BAe\u0301 A\u030A") << u("\U0001109A\u00E9 \u00C5");
  QTest::newRow("no-break spaces") << u("a\u202F!\u00A0b") << u("a\u202F!\u00A0b");
  QTest::newRow("control characters") << u("\t\x01\u0085\u009F") << u("\t\x01\u0085\u009F");
  QTest::newRow("lone surrogates")
      << (QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00) + QChar(0xDE00) + QChar(0xD83D))
      << u("a\uFFFDb\uFFFD\uFFFD\uFFFD");
  QTest::newRow("empty") << QString() << QString();
}

void CodePageTest::composedText() {
  QFETCH(QString, text);
  QFETCH(QString, composed);
  QCOMPARE(::composedText(text), composed);
  QCOMPARE(::composedText(composed), composed);
  // Within the basic plane, what Qt's composition gives (beyond it, Qt 6.4
  // stops composing once it has made a letter there).
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
    QCOMPARE(composed, text.normalized(QString::NormalizationForm_C));
}

// The text is composed a piece at a time: pieces of every script, cut
// wherever they are, must give what composing the whole gives.
void CodePageTest::composedPiecesAsWhole() {
  const QStringList parts = {"a",      " ",      "\n",     "e\u0301", "\u0301", "\u0323",
                             "\u0302", "\u0327", "\u1100", "\u1161",  "\u11A8", "\uAC00",
                             "\u0BC6", "\u0BBE", "\u0F73", "\u0F71",  "\u0F72", "\u4E2D",
                             "\u05E9", "\u05BC", "\u0438", "\u0306",  "\u212B", "\u00E9",
                             "\u2029", "\u0344", "\u0CC6", "\u0CD5",  "\u0CC2"};
  // Nothing that composes into a letter beyond the basic plane, which Qt
  // 6.4 composes wrongly in a whole text.
  const QStringList beyond = {QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001D15F"),
                              QString::fromUtf8("\U0001D165"), QString::fromUtf8("\U000110BA")};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    QString text;
    int marks = 0;
    while (text.size() < 5000) {
      const QString part = random() % 8 == 0 ? beyond.at(random() % beyond.size())
                                             : parts.at(random() % parts.size());
      // Runs of marks short of the stream-safe limit, as real text has.
      const bool mark = QChar::combiningClass(part.toUcs4().constFirst()) != 0;
      if (mark && ++marks > 6) continue;
      if (!mark) marks = 0;
      text += part;
    }
    const QString whole = text.normalized(QString::NormalizationForm_C);
    if (::composedText(text) != whole) {
      qsizetype at = 0;
      const QString ours = ::composedText(text);
      while (at < ours.size() && at < whole.size() && ours[at] == whole[at]) ++at;
      QString around;
      for (qsizetype k = std::max<qsizetype>(0, at - 6); k < at + 4 && k < whole.size(); ++k)
        around += QString::number(whole[k].unicode(), 16) + "/" +
                  (k < ours.size() ? QString::number(ours[k].unicode(), 16) : "") + " ";
      QFAIL(qPrintable(QString("seed %1: differs at %2: %3").arg(seed).arg(at).arg(around)));
    }
    QCOMPARE(::composedText(whole), whole);
  }
}

// Composing composed text changes nothing, whatever the text: the field
// composes again around each change, and must not move what it holds. A
// hostile stretch (a letter under a million marks) is kept as it is, in a
// time that follows its length; one of up to the longest composed stretch
// is composed as Qt composes it.
void CodePageTest::longRunsOfMarks() {
  const auto marks = [](qsizetype pairs) {
    QString run;
    for (qsizetype i = 0; i < pairs; ++i) run += QString(QChar(0x0301)) + QChar(0x0323);
    return run;
  };
  const QString hostile = "e" + marks(500000) + " fin e" + QChar(0x0301);
  const QString composed = ::composedText(hostile);
  QCOMPARE(composed, "e" + marks(500000) + QString::fromUtf8(" fin é"));
  QCOMPARE(::composedText(composed), composed);
  const QString longest = "a" + marks(LongestComposedStretch / 2 - 1) + QChar(0x0301);
  QCOMPARE(longest.size(), LongestComposedStretch);
  QCOMPARE(::composedText(longest), longest.normalized(QString::NormalizationForm_C));
  const QString longer = longest + QChar(0x0301);
  QCOMPARE(::composedText(longer), longer);
  for (const QString& text : {longest, longer, "x" + longest + longer + "y" + longest})
    QCOMPARE(::composedText(::composedText(text)), ::composedText(text));
}

void CodePageTest::whereComposingStops_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("position");
  QTest::addColumn<bool>("apart");
  const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
  QTest::newRow("before a letter") << u("e\u0301a") << 2 << true;
  QTest::newRow("before a mark") << u("e\u0301a") << 1 << false;
  QTest::newRow("before a Hangul vowel") << u("\u1100\u1161") << 1 << false;
  QTest::newRow("before a Hangul final") << u("\uAC00\u11A8") << 1 << false;
  QTest::newRow("before a Tamil vowel sign") << u("\u0BC6\u0BBE") << 1 << false;
  QTest::newRow("before a letter made of marks") << u("a\u0F73") << 1 << false;
  QTest::newRow("before an ideograph") << u("a\u4E2D") << 1 << true;
  QTest::newRow("inside a pair of surrogates") << u("a\U0001F600") << 2 << false;
  QTest::newRow("before a pair of surrogates") << u("a\U0001F600") << 1 << true;
  QTest::newRow("before a mark beyond the basic plane") << u("a\U000110BA") << 1 << false;
  QTest::newRow("the start") << u("\u0301") << 0 << true;
  QTest::newRow("the end") << u("e\u0301") << 2 << true;
  QTest::newRow("before a paragraph separator") << u("a\u2029b") << 1 << true;
  QTest::newRow("before a Kaithi vowel sign") << u("\U00011099\U000110BA") << 2 << false;
  QTest::newRow("before a Grantha vowel sign, no mark") << u("\U00011347\U0001133E") << 2 << false;
  QTest::newRow("before a musical symbol's stem") << u("\U0001D157\U0001D165") << 2 << false;
}

// composesApart reads its table of the second characters of pairs from the
// first two planes only: no code point past them decomposes into two.
void CodePageTest::noPairPastTheSecondPlane() {
  for (char32_t c = 0x20000; c <= QChar::LastValidCodePoint; ++c) {
    if (QChar::decompositionTag(c) != QChar::Canonical) continue;
    if (QChar::decomposition(c).toUcs4().size() != 1)
      QFAIL(qPrintable(QStringLiteral("U+%1 decomposes into more than one").arg(uint(c), 0, 16)));
  }
}

void CodePageTest::whereComposingStops() {
  QFETCH(QString, text);
  QFETCH(int, position);
  QFETCH(bool, apart);
  QCOMPARE(composesApart(text, position), apart);
  if (!apart) return;
  // Composed apart, the two sides give the whole.
  QCOMPARE(::composedText(QStringView(text).left(position)) +
               ::composedText(QStringView(text).mid(position)),
           text.normalized(QString::NormalizationForm_C));
}

// The model's text: every character in UTF-8 as Qt writes it, and back.
void CodePageTest::utf8_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("utf8");
  const auto row = [](const char* name, const char* utf8) {
    QTest::newRow(name) << QString::fromUtf8(utf8) << QByteArray(utf8);
  };
  row("Polish", "Czy zapisa\xC4\x87 zmiany ?");
  row("Greek", "\xCE\x91\xCF\x80\xCE\xBF\xCE\xB8\xCE\xAE\xCE\xBA\xCE\xB5\xCF\x85\xCF\x83\xCE\xB7;");
  row("Cyrillic", "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C?");
  row("CJK", "\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B");
  row("emoji", "\xF0\x9F\x98\x80");
  row("right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
  row("narrow and plain no-break spaces", "10\xE2\x80\xAF%\xC2\xA0!");
  row("control characters", "\t\x01\x7F\xC2\x85");
  row("the last character", "\xF4\x8F\xBF\xBF");
  row("empty", "");
  QTest::newRow("a lone surrogate becomes U+FFFD")
      << (QString("a") + QChar(0xDC00) + "b" + QChar(0xD800))
      << QByteArray(
             "a\xEF\xBF\xBD"
             "b\xEF\xBF\xBD");
}

void CodePageTest::utf8() {
  QFETCH(QString, text);
  QFETCH(QByteArray, utf8);
  QCOMPARE(QByteArray::fromStdString(utf8Text(text)), utf8);
  QCOMPARE(
      fromUtf8Text(utf8.toStdString()),
      QString(text).replace(QChar(0xDC00), QChar(0xFFFD)).replace(QChar(0xD800), QChar(0xFFFD)));
}

void CodePageTest::utf8Lines() {
  const QStringList lines = {QString::fromUtf8("Czy zapisać zmiany ?"), "",
                             QString::fromUtf8("\U0001F600 \u4E2D"), " "};
  const std::vector<std::string> utf8 = ::utf8Lines(lines);
  QCOMPARE(utf8, (std::vector<std::string>{"Czy zapisa\xC4\x87 zmiany ?", "",
                                           "\xF0\x9F\x98\x80 \xE4\xB8\xAD", " "}));
  QCOMPARE(fromUtf8Lines(utf8), lines);
  QCOMPARE(::utf8Lines({}), std::vector<std::string>{});
  // A byte that is not UTF-8 is read as U+FFFD, never dropped.
  QCOMPARE(fromUtf8Lines({"a\xFF"
                          "b"}),
           QStringList{QString::fromUtf8("a\uFFFDb")});
}

QTEST_MAIN(CodePageTest)
#include "test_codepage.moc"
