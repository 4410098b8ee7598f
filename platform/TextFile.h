// SPDX-License-Identifier: MIT
// Writing a text as a text file, the way the desktop platform's edit fields
// save themselves: Windows-1252 (or UTF-8), each line end as CR LF, no
// header. Qt Core only: the command-line generator writes through it too.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>

// What kept a file from being written, for callers that answer each kind
// differently (the command line's exit status).
enum class TextFileError { None, Unencodable, CannotCreate, WriteFailed };

// The bytes the text becomes: Windows-1252, refusing a character the code
// page lacks (composed first, so that a letter and its accent given apart
// are its one letter), or UTF-8 without a byte-order mark, which holds
// every character as given and refuses only a lone surrogate.
enum class FileEncoding { Windows1252, Utf8 };

// Writes the text, whose lines end with '\n', so that an existing file is
// replaced only once the new one is wholly on disk. Each '\n' becomes CR LF
// and nothing else is added: a text ending with a line end gives a file
// ending with one. Returns an empty string on success, else the French
// message that says why nothing was replaced, with the system's reason: a
// name that cannot be created, or that holds something other than a regular
// file (a folder, a pipe, a socket, a device, a link that never ends), gives
// "Ne peut créer le fichier <name> : <reason>". A symbolic link to a regular
// file, or to a name still free, stays; its target is written. *error, when
// given, receives the kind of failure; a character the encoding cannot hold
// is Unencodable, and its message names it and its line.
//
// The name is resolved as the system resolves it: ".." is the parent of
// what precedes it, links included, and never taken off as text. A part of
// it that holds U+FFFD, as Qt reads a byte that is not UTF-8, is the entry
// of its folder that reads so (a name the save dialog read there); when
// several do, nothing is written.
QString writeTextFile(const QString& fileName, const QString& text, TextFileError* error = nullptr,
                      FileEncoding encoding = FileEncoding::Windows1252);

// The same with the name as the system takes it, its bytes used as they are
// (they need not be UTF-8), and `shownName` naming it in the messages.
QString writeTextFile(const QByteArray& systemName, const QString& shownName, const QString& text,
                      TextFileError* error = nullptr,
                      FileEncoding encoding = FileEncoding::Windows1252);

// The same for bytes written as they are, with nothing converted or added:
// a unit changed in place keeps its encoding, byte-order mark and line ends.
QString writeFileBytes(const QString& fileName, std::string_view bytes,
                       TextFileError* error = nullptr);
QString writeFileBytes(const QByteArray& systemName, const QString& shownName,
                       std::string_view bytes, TextFileError* error = nullptr);

// The name made absolute against the working folder for messages, ".."
// left in place: folding it away as text would name another file when what
// precedes it is a link; its separators the system's.
QString absoluteFileName(const QString& fileName);

// The file goes to the system in pieces of at most this many bytes (a page,
// the block of most file systems), each checked as it is written.
inline constexpr qsizetype TextFilePiece = 4096;

// The system's write(2), as the writer calls it for each piece: the bytes
// written, or -1 with errno set. Tests put their own in its place to make a
// disk fill up, or fail, at any byte of the file.
using SystemWrite = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Uses `write` for the saves that follow (an empty one restores the
// system's) and returns the one it replaces.
SystemWrite setSystemWrite(SystemWrite write);

// The system's fsync(2), called once every byte is written: some file
// systems (a network share, a quota counted late) give their error only
// then. 0, or -1 with errno set; replaced as the write is.
using SystemSync = std::function<int(int fd)>;
SystemSync setSystemSync(SystemSync sync);

// Whether the writer may use an unnamed temporary file where the file
// system has them (Linux's O_TMPFILE); false makes it behave as on one that
// has none (a network share, FUSE): a temporary name beside the file.
// Returns the previous setting.
bool setUnnamedTemporaryFiles(bool allowed);
