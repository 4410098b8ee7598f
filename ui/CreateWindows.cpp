// SPDX-License-Identifier: MIT
#include "CreateWindows.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <variant>

#include "Console.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "QtFrench.h"
#include "Style.h"
#include "TextFile.h"
#include "about.h"
#include "copyDLG.h"

namespace {

// The menu entry's drawing at the sizes Qt gives the window manager, from
// the pixels drawn at build time (ui/CMakeLists.txt).
QIcon windowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64, 128}) {
    const QResource pixels(QStringLiteral(":/ui/window-icon/%1.argb").arg(size));
    if (pixels.size() != qint64(size) * size * 4 ||
        pixels.compressionAlgorithm() != QResource::NoCompression)
      continue;
    icon.addPixmap(
        QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied)));
  }
  return icon;
}

}  // namespace

// The windows' font is the application's while they are made, so that it
// is the only one loaded before the main window shows (loading the
// desktop's and its fallback would lengthen start-up); the desktop's is
// the application's again for what Qt shows itself: file dialogs, message
// boxes, tooltips.
void createMainWindow() {
  // Those of a main window before went with it.
  AboutBox = nullptr;
  ClipboardDLG = nullptr;
  const ApplicationFontScope madeInFormFont(formFont());
  FormGenerale = new TFormGenerale;
  // Its own icon, the application having none yet: Qt converts a window's
  // icon and sends it to the window manager as it makes the native window,
  // the application's when the window has none, and again as the widget
  // hands over its own or the application's.
  FormGenerale->setWindowIcon(windowIcon());
}

void iconOtherWindows() { QApplication::setWindowIcon(FormGenerale->windowIcon()); }

TAboutBox* aboutBox() {
  if (!AboutBox) {
    const ApplicationFontScope madeInFormFont(formFont());
    AboutBox = new TAboutBox(FormGenerale);
  }
  return AboutBox;
}

TClipboardDLG* clipboardDLG() {
  if (!ClipboardDLG) {
    const ApplicationFontScope madeInFormFont(formFont());
    ClipboardDLG = new TClipboardDLG(FormGenerale);
  }
  return ClipboardDLG;
}

void createWindows() {
  createMainWindow();
  iconOtherWindows();
  aboutBox();
  clipboardDLG();
}

void prepareApplication() {
  QApplication::setApplicationName(QStringLiteral("DialogCrafter"));
  // A dock or task bar finds the menu entry's name and icon from the desktop
  // file; the windows carry the icon themselves for those that do not look
  // (createMainWindow, iconOtherWindows).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.dialogcrafter.DialogCrafter"));
  useFrenchQtTexts();
  mapWindowsFonts();
  useStyleWithDeferredIcons();
}

namespace {

QString tooLarge(const QString& subject) {
  return QString::fromUtf8(
             "Ne peut lire %1 : plus de %2 octets (4 Mio), la limite de DialogCrafter")
      .arg(subject, QString::number(MaxSourceBytes));
}

QString cannotRead(const QString& subject, const QString& reason) {
  return QString::fromUtf8("Ne peut lire %1 : %2").arg(subject, reason);
}

// The reason an error code gives, from the system's or the C library's
// numbers; another kind of error is the plain input/output error.
QString reasonOf(const std::error_code& code) {
  const bool numbered =
      code.category() == std::generic_category() || code.category() == std::system_category();
  return systemReason(numbered && code.value() != 0 ? code.value() : EIO);
}

}  // namespace

SourceOrigin fileOrigin(const std::string& name) {
  const QString shown = absoluteFileName(QString::fromUtf8(name.data(), qsizetype(name.size())));
  return {QString::fromUtf8("le fichier %1").arg(shown),
          QString::fromUtf8("du fichier %1").arg(shown)};
}

std::variant<std::string, QString> readSourceFile(const std::string& name) {
  const SourceOrigin origin = fileOrigin(name);
  std::filesystem::path path;
  try {
    // The bytes themselves on POSIX systems, UTF-16 on Windows.
    path = std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
  } catch (const std::exception&) {
    return cannotRead(origin.subject, systemReason(EINVAL));
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return cannotRead(origin.subject, systemReason(EISDIR));
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return cannotRead(origin.subject, systemReason(errno ? errno : ENOENT));
  // A failed read throws with its error code (else it would only be a state).
  file.exceptions(std::ios::badbit);
  std::string bytes;
  try {
    // A pipe or a device has no size to check first: read one piece past the limit.
    char piece[65536];
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
      const auto got = static_cast<std::size_t>(file.gcount());
      if (bytes.size() + got > MaxSourceBytes) return tooLarge(origin.subject);
      bytes.append(piece, got);
      if (file.eof()) break;
    }
  } catch (const std::ios_base::failure& failure) {
    return cannotRead(origin.subject, reasonOf(failure.code()));
  }
  return bytes;
}

void openOnFile(const std::string& name) {
  std::variant<std::string, QString> read = readSourceFile(name);
  if (const QString* reason = std::get_if<QString>(&read)) {
    FormGenerale->cannotOpen(*reason);
    return;
  }
  FormGenerale->openSource(std::get<std::string>(read), fileOrigin(name));
}

void openOnInput(const StandardStreams& input) {
  const SourceOrigin origin{QString::fromUtf8("l'entr\u00E9e standard"),
                            QString::fromUtf8("de l'entr\u00E9e standard")};
  if (input.inputClosed) {
    FormGenerale->cannotOpen(cannotRead(origin.subject, QString::fromUtf8("elle est ferm\u00E9e")));
    return;
  }
  std::string bytes;
  char piece[65536];
  for (;;) {
    errno = 0;
    const std::ptrdiff_t got = input.read(piece, sizeof piece);
    if (got == 0) break;  // on a terminal, one end of input ends it
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      FormGenerale->cannotOpen(cannotRead(origin.subject, systemReason(errno ? errno : EIO)));
      return;
    }
    if (bytes.size() + static_cast<std::size_t>(got) > MaxSourceBytes) {
      FormGenerale->cannotOpen(tooLarge(origin.subject));
      return;
    }
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  FormGenerale->openSource(bytes, origin);
}
