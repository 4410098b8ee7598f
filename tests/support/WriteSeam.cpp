// SPDX-License-Identifier: MIT
#include "WriteSeam.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

// Builds the messages a failed save should give, and the faulty writes that provoke them.
// FillingDisk and the function from oddFirstAnswer() stand in for the system's write: they return
// a count or -1 and set errno as it does, and hand the rest to realWrite().
QString cannotCreateMessage(const QString& file, const QString& reason) {
  return "Ne peut créer le fichier " + QDir::toNativeSeparators(file) + " : " + reason;
}

QString writeErrorMessage(const QString& file, const QString& reason) {
  return QString(
             "Erreur d'écriture dans le fichier %1 : %2. Le fichier n'a pas été enregistré ; "
             "s'il existait déjà, il est resté tel quel.")
      .arg(QDir::toNativeSeparators(file), reason);
}

QString reasonText(int error) {
#ifndef _WIN32
  // The program's own words for the reasons a user meets, whatever the
  // locale; the C library's for the rest.
  switch (error) {
    case EACCES: return "permission refusée";
    case EROFS: return "système de fichiers en lecture seule";
    case ENOSPC: return "plus de place sur le périphérique";
    case EDQUOT: return "quota de disque dépassé";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case ENOTDIR: return "n'est pas un dossier";
    case EISDIR: return "est un dossier";
    case EFBIG: return "fichier trop gros";
    case EPERM: return "opération non permise";
    case ENOENT: return "fichier ou dossier introuvable";
    case ELOOP: return "trop de niveaux de liens symboliques";
    default: break;
  }
#endif
  QString text = QString::fromLocal8Bit(std::strerror(error));
  // The reason follows a colon inside a sentence: "No space left" becomes "no space left".
  text[0] = text.at(0).toLower();
  return text;
}

// The count sits behind a pointer, so copies of this object fill the same disk and the test can
// read it.
ssize_t FillingDisk::operator()(int fd, const void* data, std::size_t size) const {
  if (*taken >= room) {
    errno = ENOSPC;
    return -1;
  }
  // With room 10 and 8 taken, a piece of 5 is cut to 2; the next write finds 10 taken and fails
  // with ENOSPC.
  const ssize_t written =
      realWrite(fd, data, std::size_t(std::min<qint64>(qint64(size), room - *taken)));
  if (written > 0) *taken += written;
  return written;
}

SystemWrite oddFirstAnswer(ssize_t answer, int error) {
  // Shared, because a SystemWrite may be copied: with a counter each, every copy would give the
  // odd answer once more.
  auto calls = std::make_shared<int>(0);
  return [=](int fd, const void* data, std::size_t size) -> ssize_t {
    if ((*calls)++ == 0) {
      errno = error;
      return answer;
    }
    return realWrite(fd, data, size);
  };
}
