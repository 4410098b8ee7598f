// The message-type pictures.
#include <QPixmap>
#include <QTest>

#include "Pictures.h"
#include "WindowCheck.h"

class PicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void picturesLoad();
};

// The pictures are compiled in and the SVG loader is present at run time.
void PicturesTest::picturesLoad() {
  for (const char* path : {PictureWarning, PictureError, PictureInformation, PictureConfirmation}) {
    const QPixmap p(QString::fromLatin1(path));
    QVERIFY2(!p.isNull(), path);
    QCOMPARE(p.size(), QSize(PictureSize, PictureSize));
  }
}

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
