// SPDX-License-Identifier: MIT
// Renders the application's SVG icon as PNG files of the given sizes, for
// desktops and tools that do not read SVG icons; with --raw, as the bare
// pixels (premultiplied ARGB32 words), which the program takes without
// decoding for its windows' icon.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const bool raw = argc > 1 && qstrcmp(argv[1], "--raw") == 0;
  if (raw) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    qCritical("usage: render_icon [--raw] icon.svg output-folder size...");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    qCritical("cannot read %s", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = QString(argv[i]).toInt();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    const QString out = QString("%1/%2.%3")
                            .arg(QString::fromLocal8Bit(argv[2]))
                            .arg(size)
                            .arg(raw ? "argb" : "png");
    QFile file(out);
    const bool written = raw ? file.open(QIODevice::WriteOnly) &&
                                   file.write(reinterpret_cast<const char*>(image.constBits()),
                                              image.sizeInBytes()) == image.sizeInBytes() &&
                                   file.flush()
                             : image.save(out);
    if (!written) {
      qCritical("cannot write %s", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
