// The yardstick for start-up: a Qt program that opens one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("BareWindow");
  window.resize(530, 468);
  window.show();
  return app.exec();
}
