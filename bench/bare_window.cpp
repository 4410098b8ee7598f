// SPDX-License-Identifier: MIT
// The yardstick for start-up: a Qt program that opens one empty window. With
// --label the window shows one line of text, which is what any window with
// text pays at least (the font database and a first font).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("BareWindow");
  window.resize(530, 468);
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
    (new QLabel("Votre message (multiligne) :", &window))->move(10, 10);
  window.show();
  return app.exec();
}
