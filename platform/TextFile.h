// Writing lines as an 8-bit text file, the way the desktop platform's line
// lists save themselves: Windows-1252, CR LF after every line, no header.
#pragma once

#include <QString>
#include <QStringList>

// What kept a file from being written, for callers that answer each kind
// differently (the command line's exit status).
enum class TextFileError { None, Unencodable, CannotCreate, WriteFailed };

// Writes the lines through QSaveFile, so an existing file is replaced only
// once the new one is complete. Returns an empty string on success, else the
// French message that says why nothing was replaced: a file that cannot be
// created gives "Ne peut créer le fichier <name>". *error, when given,
// receives the kind of failure.
QString writeTextFile(const QString& fileName, const QStringList& lines,
                      TextFileError* error = nullptr);
