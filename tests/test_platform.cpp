// The platform stand-ins.
#include <QTest>

#include <QLabel>
#include <QPixmap>

#include "CodePage.h"
#include "Fonts.h"

class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void codePage_data();
  void codePage();
  void everyByteRoundTrips();
  void windowsFontsAdopted();
  void picturesLoad();
};

void PlatformTest::codePage_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");  // empty when the text cannot be encoded
  QTest::addColumn<int>("firstBad");

  QTest::newRow("ascii") << QString("Ici votre message") << QByteArray("Ici votre message") << -1;
  QTest::newRow("accents, euro, oe") << QString::fromUtf8("été € œ") << QByteArray("\xE9t\xE9 \x80 \x9C")
                                     << -1;
  QTest::newRow("CJK") << QString::fromUtf8("ab中") << QByteArray() << 2;
  QTest::newRow("emoji") << QString::fromUtf8("é😀x") << QByteArray() << 1;
  QTest::newRow("lone surrogate") << (QString("a") + QChar(0xD800)) << QByteArray() << 1;
}

void PlatformTest::codePage() {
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
void PlatformTest::everyByteRoundTrips() {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString text = fromCp1252(byte);
    QCOMPARE(text.size(), 1);
    const auto back = toCp1252(text);
    QVERIFY2(back && *back == byte, qPrintable(QString::number(b, 16)));
    QVERIFY(isCp1252(text.at(0).unicode()));
  }
}

// The window's font and a child's own bold font both shrink once; other
// families stay as they are.
void PlatformTest::windowsFontsAdopted() {
  QWidget window;
  QFont base("MS Sans Serif");
  base.setPixelSize(11);
  window.setFont(base);
  auto* plain = new QLabel("a", &window);
  auto* bold = new QLabel("b", &window);
  QFont b = base;
  b.setPixelSize(13);
  b.setBold(true);
  bold->setFont(b);
  auto* other = new QLabel("c", &window);
  QFont arial("Arial");
  arial.setPixelSize(11);
  other->setFont(arial);

  adoptWindowsFonts(&window);
  QCOMPARE(plain->font().family(), QString("Liberation Sans"));
  QCOMPARE(plain->font().pixelSize(), 10);
  QCOMPARE(bold->font().pixelSize(), 12);
  QVERIFY(bold->font().bold());
  QCOMPARE(other->font().family(), QString("Arial"));
  QCOMPARE(other->font().pixelSize(), 11);
}

// The pictures are compiled in and the SVG loader is present at run time.
void PlatformTest::picturesLoad() {
  for (const char* name : {"warning", "error", "information", "confirmation"}) {
    const QPixmap p(QString(":/platform/pictures/%1.svg").arg(name));
    QVERIFY2(!p.isNull(), name);
    QCOMPARE(p.size(), QSize(32, 32));
  }
}

QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
