// SPDX-License-Identifier: MIT
// The text-file writer's faults as the tests make them, through its write
// seam (TextFile.h), and its messages as the tests expect them: written out
// here rather than taken from the writer, so that a changed text is caught.
#pragma once

#include <sys/types.h>

#include <QMetaType>
#include <QString>
#include <cstddef>

#include "TextFile.h"

// "Ne peut créer le fichier <file> : <reason>", the file named as the
// system writes a path.
QString cannotCreateMessage(const QString& file, const QString& reason);

// The message of a write that failed once the file was begun.
QString writeErrorMessage(const QString& file, const QString& reason);

// The reason for an error number as it reads inside a sentence: on POSIX
// systems the program's own French for the reasons a user meets, the C
// library's text for the others.
QString reasonText(int error);

// The C library's write on this system, as the writer's seam calls it.
ssize_t realWrite(int fd, const void* data, std::size_t size);

// A disk with `room` bytes left: a piece that does not fit is written in
// part, and the next write fails as the C library reports a full disk.
struct FillingDisk {
  qint64 room;
  qint64* taken;  // bytes the disk took in all
  ssize_t operator()(int fd, const void* data, std::size_t size) const;
};

// A write that answers its first call with `answer` and `error` (errno),
// then writes for real.
SystemWrite oddFirstAnswer(ssize_t answer, int error);

// Puts a write in place of the system's for as long as it lives.
struct WriteInPlace {
  SystemWrite previous;
  explicit WriteInPlace(SystemWrite write) : previous(setSystemWrite(std::move(write))) {}
  ~WriteInPlace() { setSystemWrite(std::move(previous)); }
};

// The same for the sync.
struct SyncInPlace {
  SystemSync previous;
  explicit SyncInPlace(SystemSync sync) : previous(setSystemSync(std::move(sync))) {}
  ~SyncInPlace() { setSystemSync(std::move(previous)); }
};

// A write as a column of a Qt Test table.
Q_DECLARE_METATYPE(SystemWrite)
