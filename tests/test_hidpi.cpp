// SPDX-License-Identifier: MIT
// On a screen with two device pixels to the pixel (run with
// QT_SCALE_FACTOR=2): every picture is drawn at the screen's resolution, not
// as a small bitmap blown up.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "Dialogs.h"
#include "Drawings.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "ModalScript.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "WindowCheck.h"
#include "copyDLG.h"

Q_DECLARE_METATYPE(TMsgDlgType)

namespace {
constexpr qreal Ratio = 2.0;

// The picture drawn straight at `size` device pixels.
QImage drawing(const QString& picture, QSize size) { return referenceDrawing(picture, size); }

// The widget alone, without any background, as the screen would show it.
QImage rendered(QWidget* widget) {
  QImage image(widget->size() * Ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(Ratio);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  image.setDevicePixelRatio(1);
  return image;
}

// Whether the picture appears whole somewhere in the image: every fully
// opaque pixel of it, where the button's own face shows through the rest.
bool showsPicture(const QImage& shown, const QImage& picture) {
  QList<QPoint> opaque;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) == 255) opaque.append({x, y});
  if (opaque.size() < picture.width() * picture.height() / 8) return false;
  for (int top = 0; top + picture.height() <= shown.height(); ++top)
    for (int left = 0; left + picture.width() <= shown.width(); ++left) {
      bool all = true;
      for (const QPoint& p : opaque)
        if (shown.pixel(left + p.x(), top + p.y()) != picture.pixel(p)) {
          all = false;
          break;
        }
      if (all) return true;
    }
  return false;
}

// Each button shows its picture drawn for the screen, not a 1x bitmap enlarged.
void checkButtons(QWidget* window, const QStringList& names) {
  for (const QString& name : names) {
    auto* button = window->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    const QImage picture = button->icon()
                               .pixmap(button->iconSize(), Ratio)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(picture.size(), button->iconSize() * Ratio);
    QVERIFY2(showsPicture(rendered(button), picture), qPrintable(name));
  }
}
}  // namespace

class HiDpiTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase();
  void dialogPictures_data();
  void dialogPictures();
  void mainWindowPictures();
  void sourceWindowPictures();
};

void HiDpiTest::initTestCase() {
  QApplication::setApplicationName("DialogCrafter");
  mapWindowsFonts();
  // Without the scale the checks below would pass on plain pixels.
  QCOMPARE(qApp->devicePixelRatio(), Ratio);
  qInfo("pictures compared with %s", qPrintable(referenceKind()));
}

void HiDpiTest::dialogPictures_data() {
  QTest::addColumn<TMsgDlgType>("type");
  QTest::addColumn<QString>("picture");
  QTest::newRow("mtWarning") << mtWarning << PictureWarning;
  QTest::newRow("mtError") << mtError << PictureError;
  QTest::newRow("mtInformation") << mtInformation << PictureInformation;
  QTest::newRow("mtConfirmation") << mtConfirmation << PictureConfirmation;
}

// The dialog's picture is rendered for the screen: 32 x 32 pixels of 64 x 64
// device pixels, the drawing itself at that size.
void HiDpiTest::dialogPictures() {
  QFETCH(TMsgDlgType, type);
  QFETCH(QString, picture);
  QPixmap shown;
  ModalScript script({[&](QWidget* modal) {
                        if (auto* label = modal->findChild<QLabel*>("picture"))
                          shown = label->pixmap();
                      },
                      pressButton("OK")});
  QVERIFY(script.run([&] { MessageDlg("Texte", type, mbSet({mbOK}), 0); }));
  QVERIFY(!shown.isNull());
  QCOMPARE(shown.devicePixelRatio(), Ratio);
  QCOMPARE(shown.size(), QSize(64, 64));
  QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1);
  QCOMPARE(image, drawing(picture, QSize(64, 64)));
}

// The type pictures and the tool buttons' pictures of both pages.
void HiDpiTest::mainWindowPictures() {
  TFormGenerale form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const std::pair<const char*, const char*> pictures[] = {
      {"warning", PictureWarning},          {"error", PictureError},
      {"information", PictureInformation},  {"confirmation", PictureConfirmation},
      {"Exclamation", PictureWarning},      {"Stop", PictureError},
      {"Information2", PictureInformation}, {"Question", PictureConfirmation}};
  for (const auto& [name, path] : pictures) {
    auto* picture = form.findChild<PictureWidget*>(name);
    QVERIFY2(picture, name);
    QCOMPARE(rendered(picture), drawing(path, picture->size() * Ratio));
  }
  checkButtons(&form, {"VoirDLG", "ConstruireDLG", "SpeedButton2", "SpeedButton3"});
}

void HiDpiTest::sourceWindowPictures() {
  TClipboardDLG window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  checkButtons(&window, {"BitBtn1", "SpeedButton1", "SpeedButton2"});
}

QTEST_MAIN(HiDpiTest)
#include "test_hidpi.moc"
