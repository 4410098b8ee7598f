// SPDX-License-Identifier: MIT
// Windows: the promises of TextFile.h kept with the system's own calls. The
// new text goes into a temporary file beside the old one, piece by piece
// through the write seam, is flushed to the disk (FlushFileBuffers), closed,
// and only then moved over the old one (MoveFileExW, replacing it in one
// step and returning once the move is on the disk). Names Windows would turn
// into a device or silently into another name are refused before anything
// is touched; every path goes to the system in its \\?\ form, so a path
// longer than MAX_PATH is written like any other.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <variant>

#include "Console.h"
#include "TextFile.h"
#include "TextFileCommon.h"

namespace {

using textfile::cannotCreate;
using textfile::notARegularFile;
using textfile::writeFailed;

SystemWrite& systemWrite() {
  static SystemWrite write = [](int fd, const void* data, std::size_t size) -> ssize_t {
    return _write(fd, data, static_cast<unsigned>(size));
  };
  return write;
}

int errnoOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
  }
}

SystemSync& systemSync() {
  static SystemSync sync = [](int fd) {
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) return 0;
    errno = errnoOfWindowsError(GetLastError());
    return -1;
  };
  return sync;
}

// The system's reason for a Windows error, in French as systemReason().
QString reasonOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return QString::fromUtf8("le fichier est ouvert dans un autre programme");
    case ERROR_ACCESS_DENIED: return QString::fromUtf8("acc\u00E8s refus\u00E9");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return systemReason(ENOENT);
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY: return QString::fromUtf8("nom de fichier incorrect");
    case ERROR_FILENAME_EXCED_RANGE: return systemReason(ENAMETOOLONG);
    case ERROR_NOT_READY: return QString::fromUtf8("le p\u00E9riph\u00E9rique n'est pas pr\u00EAt");
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NETPATH:
      return QString::fromUtf8("la connexion r\u00E9seau a \u00E9t\u00E9 perdue");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_WRITE_PROTECT:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE: return systemReason(errnoOfWindowsError(error));
    default: return QString::fromUtf8("erreur syst\u00E8me Windows n\u00B0 %1").arg(error);
  }
}

std::wstring wide(const QString& text) { return text.toStdWString(); }

// Why Windows would not store a part of a path under that name, or nothing:
// a device (CON, NUL, COM1... whatever follows the first dot, in any case,
// with blanks before it), a name it would shorten (a trailing dot or blank),
// a character no file name may hold (':' would name a stream of the file),
// more characters than a name may have.
QString hostileReason(const QString& part) {
  if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return {};
  if (part.size() > 255) return systemReason(ENAMETOOLONG);
  // The characters first: the reasons below quote the part, which must then
  // hold nothing a terminal would act on.
  for (const QChar c : part)
    if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
      return QString::fromUtf8("un nom de fichier ne peut contenir %1 sous Windows")
          .arg(c.unicode() < 0x20
                   ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar('0')).toUpper()
                   : QString::fromUtf8("\u00AB %1 \u00BB").arg(c));
  if (part.endsWith(u'.') || part.endsWith(u' '))
    return QString::fromUtf8(
               "Windows \u00F4terait le point ou le blanc qui termine \u00AB %1 \u00BB")
        .arg(part);
  QString stem = part.left(part.indexOf(u'.')).toUpper();
  while (stem.endsWith(u' ')) stem.chop(1);
  static const QStringList devices = [] {
    QStringList names{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* port : {"COM", "LPT"}) {
      for (char digit = '0'; digit <= '9'; ++digit) names << QString(port) + QChar(digit);
      // The superscript digits are devices too.
      for (const char16_t digit : {u'\u00B9', u'\u00B2', u'\u00B3'})
        names << QString(port) + QChar(digit);
    }
    return names;
  }();
  if (devices.contains(stem))
    return QString::fromUtf8("\u00AB %1 \u00BB est le nom d'un p\u00E9riph\u00E9rique de Windows")
        .arg(part);
  return {};
}

bool isDriveAt(const QString& native, qsizetype at) {
  return native.size() >= at + 2 && native.at(at).isLetter() && native.at(at).unicode() < 0x80 &&
         native.at(at + 1) == u':';
}

// Why Windows would not take the parts of a path, or nothing. In the long
// form (\\?\...) the system takes every part as it stands: "." and ".." are
// not folded there, and an empty part (a doubled backslash) names nothing.
QString partsReason(QStringView rest, bool literal) {
  const QList<QStringView> parts = rest.split(u'\\');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString part = parts[i].toString();
    // The first part before a leading backslash, the last after a trailing
    // one (a folder, refused as such later).
    const bool edge = (i == 0 || i == parts.size() - 1) && part.isEmpty();
    if (literal && !edge && (part.isEmpty() || part == u"." || part == u".."))
      return reasonOfWindowsError(ERROR_INVALID_NAME);
    if (QString why = hostileReason(part); !why.isEmpty()) return why;
  }
  return {};
}

// A name in the \\?\ form, taken as it stands: a drive's file
// (\\?\C:\...) or a share's (\\?\UNC\server\share\...); anything else there
// (a volume itself, a pipe, the object manager's names) is no file of ours.
std::variant<std::wstring, QString> longFormPath(const QString& native) {
  const QString rest = native.mid(4);
  qsizetype partsFrom = -1;
  if (isDriveAt(rest, 0) && rest.size() > 2 && rest.at(2) == u'\\') {
    partsFrom = 2;
  } else if (rest.startsWith(QLatin1String("UNC\\"), Qt::CaseInsensitive)) {
    const qsizetype server = rest.indexOf(u'\\', 4);
    const qsizetype share = server < 0 ? -1 : rest.indexOf(u'\\', server + 1);
    if (server > 4 && share > server + 1) partsFrom = share;
  } else if (const QString first = rest.left(rest.indexOf(u'\\'));
             first.contains(u':') && first.size() != 2) {
    return hostileReason(first);
  }
  if (partsFrom < 0) return notARegularFile();
  if (QString why = partsReason(QStringView(rest).mid(partsFrom), true); !why.isEmpty()) return why;
  return wide(native);
}

// The full path of the name in the system's \\?\ form, or why there is none:
// the name is not one Windows keeps as given, or lies outside the drives and
// shares (a device path such as \\.\pipe\x). A name relative to a drive's
// current folder ("C:q.inc") is completed as the system completes it; one
// already in the \\?\ form is taken as it stands.
std::variant<std::wstring, QString> systemPath(const QString& fileName) {
  const QString native = QDir::toNativeSeparators(fileName);
  if (native.startsWith(QLatin1String("\\\\?\\"))) return longFormPath(native);
  // The device namespace reaches a drive's files too (\\.\C:\...), its name
  // folded as any other; the rest of it holds devices.
  const bool device = native.startsWith(QLatin1String("\\\\.\\"));
  if (device && !(isDriveAt(native, 4) && native.size() > 7 && native.at(6) == u'\\'))
    return notARegularFile();
  // A drive ("C:") is the one place a colon belongs.
  const qsizetype drive = device ? 6 : isDriveAt(native, 0) ? 2 : 0;
  if (QString why = partsReason(QStringView(native).mid(drive), false); !why.isEmpty()) return why;
  const std::wstring given = wide(native);
  std::wstring full(given.size() + MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length + 1);
    length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return reasonOfWindowsError(GetLastError());
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0 && full.size() > 7 && full[5] == L':' && full[6] == L'\\')
    return L"\\\\?\\" + full.substr(4);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  if (full.rfind(L"\\\\", 0) == 0 && full.rfind(L"\\\\.\\", 0) != 0 &&
      full.rfind(L"\\\\?\\", 0) != 0)
    return L"\\\\?\\UNC\\" + full.substr(2);
  return notARegularFile();
}

// The system's full name of `name` as it stands (GetFullPathNameW), or
// nothing.
std::optional<QString> systemFullName(const std::wstring& name) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length + 1);
    length = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return std::nullopt;
  full.resize(length);
  return QString::fromStdWString(full);
}

// Where a link leads, in the \\?\ form; nothing when it leads nowhere.
std::optional<std::wstring> finalPath(const std::wstring& path) {
  const HANDLE h =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  return final;
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// A new, empty file of our own beside the target; its name is short, so the
// target's name may be as long as the system allows.
HANDLE createTemporary(const std::wstring& folder, std::wstring* name) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const quint32 n = QRandomGenerator::global()->generate();
    *name = folder + L"\\~dc" + wide(QString::number(n, 16).rightJustified(8, u'0')) + L".tmp";
    const HANDLE h = CreateFileW(name->c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

// Whether another program holds the file open in a way that keeps it from
// being replaced; asked before anything is written, so the user hears it at
// once.
DWORD replaceableError(const std::wstring& path) {
  const HANDLE h =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(h);
  return ERROR_SUCCESS;
}

// A program that has just looked at the new file (an indexer, a virus
// scanner) may hold it for a moment; a held old file is given no such wait.
bool moveOver(const std::wstring& from, const std::wstring& to, DWORD* error) {
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    *error = GetLastError();
    if (attempt == 4 || (*error != ERROR_SHARING_VIOLATION && *error != ERROR_ACCESS_DENIED))
      return false;
    Sleep(20);
  }
}

// The bytes as the file `name`, named `fileName` in the messages.
QString writeNamedBytes(const QString& name, const QString& fileName, std::string_view bytes,
                        TextFileError* error) {
  const textfile::FailureReport failed(error);

  auto path = systemPath(QDir::toNativeSeparators(name));
  if (const QString* why = std::get_if<QString>(&path))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName, *why));
  std::optional<std::wstring> target = std::get<std::wstring>(std::move(path));
  DWORD attributes = GetFileAttributesW(target->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link stays; the file it leads to is replaced, as on other systems.
    target = finalPath(*target);
    if (!target)
      return failed(TextFileError::CannotCreate, cannotCreate(fileName, systemReason(ENOENT)));
    attributes = GetFileAttributesW(target->c_str());
  }
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // Only a regular file that may be written is replaced.
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName, systemReason(EISDIR)));
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
    return failed(TextFileError::CannotCreate,
                  cannotCreate(fileName, QString::fromUtf8("le fichier est en lecture seule")));
  if (exists && (attributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName, notARegularFile()));
  if (exists) {
    if (const DWORD held = replaceableError(*target); held != ERROR_SUCCESS)
      return failed(
          held == ERROR_ACCESS_DENIED ? TextFileError::CannotCreate : TextFileError::WriteFailed,
          held == ERROR_ACCESS_DENIED ? cannotCreate(fileName, reasonOfWindowsError(held))
                                      : writeFailed(fileName, reasonOfWindowsError(held)));
  }

  std::wstring temporary;
  const HANDLE handle = createTemporary(folderOf(*target), &temporary);
  if (handle == INVALID_HANDLE_VALUE)
    return failed(TextFileError::CannotCreate,
                  cannotCreate(fileName, reasonOfWindowsError(GetLastError())));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(temporary.c_str());
    return failed(TextFileError::CannotCreate, cannotCreate(fileName, systemReason(errno)));
  }
  const auto abandon = [&](const QString& reason) {
    _close(fd);
    DeleteFileW(temporary.c_str());
    return failed(TextFileError::WriteFailed, writeFailed(fileName, reason));
  };

  const char* data = bytes.data();
  qint64 left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    errno = 0;
    const ssize_t written = systemWrite()(fd, data, std::min<qint64>(left, TextFilePiece));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return abandon(systemReason(written < 0 && errno != 0 ? errno : EIO));
    data += written;
    left -= written;
  }
  errno = 0;
  if (systemSync()(fd) != 0) return abandon(systemReason(errno != 0 ? errno : EIO));
  if (_close(fd) != 0) {
    DeleteFileW(temporary.c_str());
    return failed(TextFileError::WriteFailed, writeFailed(fileName, systemReason(errno)));
  }
  // The new file looks as the old one did to the Explorer.
  if (exists)
    SetFileAttributesW(temporary.c_str(),
                       attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  DWORD moveError = ERROR_SUCCESS;
  if (!moveOver(temporary, *target, &moveError)) {
    DeleteFileW(temporary.c_str());
    return failed(TextFileError::WriteFailed,
                  writeFailed(fileName, reasonOfWindowsError(moveError)));
  }
  return {};
}

// The text as the file `name`, named `fileName` in the messages.
QString writeNamed(const QString& name, const QString& fileName, const QString& text,
                   TextFileError* error, FileEncoding encoding) {
  const auto encoded = textfile::encodeForFile(text, fileName, encoding);
  if (const QString* message = std::get_if<QString>(&encoded)) {
    if (error) *error = TextFileError::Unencodable;
    return *message;
  }
  return writeNamedBytes(name, fileName, std::get<std::string>(encoded), error);
}

}  // namespace

SystemSync setSystemSync(SystemSync sync) {
  static const SystemSync system = systemSync();
  SystemSync previous = std::move(systemSync());
  systemSync() = sync ? std::move(sync) : system;
  return previous;
}

SystemWrite setSystemWrite(SystemWrite write) {
  static const SystemWrite system = systemWrite();
  SystemWrite previous = std::move(systemWrite());
  systemWrite() = write ? std::move(write) : system;
  return previous;
}

QString writeTextFile(const QString& name, const QString& text, TextFileError* error,
                      FileEncoding encoding) {
  // Named in the messages as Windows writes a path.
  return writeNamed(name, QDir::toNativeSeparators(name), text, error, encoding);
}

QString writeFileBytes(const QByteArray& systemName, const QString& shownName,
                       std::string_view bytes, TextFileError* error) {
  return writeNamedBytes(QString::fromUtf8(systemName), shownName, bytes, error);
}

QString writeFileBytes(const QString& name, std::string_view bytes, TextFileError* error) {
  return writeNamedBytes(name, QDir::toNativeSeparators(name), bytes, error);
}

// The folder a relative name starts from, as the system completes it: a
// drive's own current folder for "C:q.inc", the current drive's (or
// share's) root for "\q.inc"; ".." is left where it stands.
QString absoluteFileName(const QString& fileName) {
  const QString native = QDir::toNativeSeparators(fileName);
  if (native.isEmpty() || native.startsWith(QLatin1String("\\\\"))) return native;
  std::wstring start;
  QString rest = native;
  if (isDriveAt(native, 0)) {
    if (native.size() > 2 && native.at(2) == u'\\') return native;
    start = wide(native.left(2));
    rest = native.mid(2);
  } else if (native.startsWith(u'\\')) {
    start = L"\\";
    rest = native.mid(1);
  } else {
    start = L".";
  }
  QString folder = systemFullName(start).value_or(QDir::toNativeSeparators(QDir::currentPath()));
  if (rest.isEmpty()) return folder;
  if (!folder.endsWith(u'\\')) folder += u'\\';
  return folder + rest;
}

// The name's bytes are UTF-8 here (the command line's, read from UTF-16);
// the messages name it as the caller shows it, made absolute, its control
// characters as code points.
QString writeTextFile(const QByteArray& systemName, const QString& shownName, const QString& text,
                      TextFileError* error, FileEncoding encoding) {
  return writeNamed(QString::fromUtf8(systemName), shownName, text, error, encoding);
}

// Windows has no unnamed temporary files of this kind; a temporary name is
// always used.
bool setUnnamedTemporaryFiles(bool) { return false; }
