// Writing a text as an 8-bit text file, the way the desktop platform's edit
// fields save themselves: Windows-1252, each line end as CR LF, no header.
#pragma once

#include <QString>

// What kept a file from being written, for callers that answer each kind
// differently (the command line's exit status).
enum class TextFileError { None, Unencodable, CannotCreate, WriteFailed };

// Writes the text, whose lines end with '\n', through QSaveFile, so an
// existing file is replaced only once the new one is complete. Each '\n'
// becomes CR LF and nothing else is added: a text ending with a line end
// gives a file ending with one. Returns an empty string on success, else the
// French message that says why nothing was replaced: a file that cannot be
// created gives "Ne peut créer le fichier <name>". *error, when given,
// receives the kind of failure.
QString writeTextFile(const QString& fileName, const QString& text, TextFileError* error = nullptr);
