// SPDX-License-Identifier: MIT
#include "WriteSeam.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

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
  QString text = QString::fromLocal8Bit(std::strerror(error));
  text[0] = text.at(0).toLower();
  return text;
}

ssize_t FillingDisk::operator()(int fd, const void* data, std::size_t size) const {
  if (*taken >= room) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t written =
      realWrite(fd, data, std::size_t(std::min<qint64>(qint64(size), room - *taken)));
  if (written > 0) *taken += written;
  return written;
}

SystemWrite oddFirstAnswer(ssize_t answer, int error) {
  auto calls = std::make_shared<int>(0);
  return [=](int fd, const void* data, std::size_t size) -> ssize_t {
    if ((*calls)++ == 0) {
      errno = error;
      return answer;
    }
    return realWrite(fd, data, size);
  };
}
