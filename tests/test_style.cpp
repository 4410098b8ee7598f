// SPDX-License-Identifier: MIT
// The application's style: the extension icons read on first use, the rest
// the style Qt chose, unchanged.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <map>

#include "Style.h"
#include "WindowCheck.h"

namespace {
// The style under ours, counting what it is asked to make.
class CountingStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    ++made[which];
    return QProxyStyle::standardIcon(which, option, widget);
  }
  mutable std::map<StandardPixmap, int> made;
};

// Fusion without group box frames.
class FramelessStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox) QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

QImage drawn(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

QStyleOption inDirection(Qt::LayoutDirection direction) {
  QStyleOption option;
  option.direction = direction;
  return option;
}
}  // namespace

class StyleTest : public QObject {
  Q_OBJECT
  CountingStyle* counting = nullptr;
  QStyle* reference = nullptr;  // the same style, used directly

 private slots:
  void initTestCase();
  void cleanupTestCase() { delete reference; }
  void cleanup() { checkNoWindowLeft(); }
  void menuBarReadsNoIconUntilDrawn();
  void extensionIconsAreTheStyles_data();
  void extensionIconsAreTheStyles();
  void otherIconsAreMadeAtOnce();
  void overflowingMenusShowTheExtension();
  void groupBoxFramesAreTheStyles_data();
  void groupBoxFramesAreTheStyles();
};

void StyleTest::initTestCase() {
  counting = new CountingStyle(QStyleFactory::create("Fusion"));
  QApplication::setStyle(counting);
  useStyleWithDeferredIcons();
  QVERIFY(QApplication::style() != counting);
  reference = QStyleFactory::create("Fusion");
}

void StyleTest::menuBarReadsNoIconUntilDrawn() {
  counting->made.clear();
  QMenuBar bar;
  auto* extension = bar.findChild<QToolButton*>("qt_menubar_ext_button");
  QVERIFY(extension);
  QVERIFY(!extension->icon().isNull());
  QCOMPARE(counting->made[QStyle::SP_ToolBarHorizontalExtensionButton], 0);

  const QImage first = drawn(extension->icon());
  QCOMPARE(counting->made[QStyle::SP_ToolBarHorizontalExtensionButton], 1);
  QCOMPARE(first, drawn(reference->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
  drawn(extension->icon());
  QCOMPARE(counting->made[QStyle::SP_ToolBarHorizontalExtensionButton], 1);  // made once
}

void StyleTest::extensionIconsAreTheStyles_data() {
  QTest::addColumn<int>("which");
  QTest::addColumn<int>("direction");
  for (const auto& [name, which] :
       {std::pair("horizontal", QStyle::SP_ToolBarHorizontalExtensionButton),
        std::pair("vertical", QStyle::SP_ToolBarVerticalExtensionButton)}) {
    QTest::addRow("%s, left to right", name) << int(which) << int(Qt::LeftToRight);
    QTest::addRow("%s, right to left", name) << int(which) << int(Qt::RightToLeft);
  }
}

// Each direction gets its own picture, kept from the option of the call even
// though the icon is made later.
void StyleTest::extensionIconsAreTheStyles() {
  QFETCH(int, which);
  QFETCH(int, direction);
  const auto pixmap = QStyle::StandardPixmap(which);
  const QStyleOption option = inDirection(Qt::LayoutDirection(direction));
  QIcon icon;
  {
    const QStyleOption gone = option;  // the caller's option does not outlive the call
    icon = QApplication::style()->standardIcon(pixmap, &gone);
  }
  const QImage expected = drawn(reference->standardIcon(pixmap, &option));
  QVERIFY(!expected.isNull());
  QCOMPARE(drawn(icon), expected);
}

void StyleTest::otherIconsAreMadeAtOnce() {
  counting->made.clear();
  const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  QCOMPARE(counting->made[QStyle::SP_MessageBoxWarning], 1);
  QCOMPARE(drawn(warning), drawn(reference->standardIcon(QStyle::SP_MessageBoxWarning)));
}

// Menus that do not fit put the extension on screen, drawn with its picture.
void StyleTest::overflowingMenusShowTheExtension() {
  QMainWindow window;
  for (int i = 0; i < 12; ++i) window.menuBar()->addMenu(QString("Menu %1").arg(i));
  window.resize(120, 80);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* extension = window.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
  QVERIFY(extension);
  QTRY_VERIFY(extension->isVisible());
  const QImage shown = extension->grab().toImage();
  const QImage blank = [&] {
    QToolButton qtButton;
    qtButton.setAutoRaise(true);
    qtButton.resize(extension->size());
    return qtButton.grab().toImage();
  }();
  QVERIFY(shown != blank);  // the picture is on it
}

void StyleTest::groupBoxFramesAreTheStyles_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<int>("pixelSize");
  for (int pixelSize : {11, 24}) {
    QTest::addRow("titled, %dpx", pixelSize) << "Sortie" << false << pixelSize;
    QTest::addRow("untitled, %dpx", pixelSize) << "" << false << pixelSize;
    QTest::addRow("untitled, checkable, %dpx", pixelSize) << "" << true << pixelSize;
    QTest::addRow("titled, checkable, %dpx", pixelSize) << "Aide" << true << pixelSize;
  }
}

// The frame of a group box, drawn from the picture read without Qt's image
// plugins, is Fusion's to the pixel, with and without a title line, enabled
// and disabled.
void StyleTest::groupBoxFramesAreTheStyles() {
  QFETCH(QString, title);
  QFETCH(bool, checkable);
  QFETCH(int, pixelSize);
  QGroupBox ours(title), theirs(title), frameless(title);
  theirs.setStyle(reference);
  FramelessStyle noFrame(QStyleFactory::create("Fusion"));
  frameless.setStyle(&noFrame);
  QFont font;
  font.setPixelSize(pixelSize);
  for (QGroupBox* box : {&ours, &theirs, &frameless}) {
    box->setCheckable(checkable);
    box->setFont(font);
    box->resize(130, 90);
  }
  QCOMPARE(ours.contentsRect(), theirs.contentsRect());
  for (bool enabled : {true, false}) {
    for (QGroupBox* box : {&ours, &theirs, &frameless}) box->setEnabled(enabled);
    const QImage drawn = ours.grab().toImage();
    QCOMPARE(drawn, theirs.grab().toImage());
    QVERIFY(drawn != frameless.grab().toImage());
  }
}

QTEST_MAIN(StyleTest)
#include "test_style.moc"
