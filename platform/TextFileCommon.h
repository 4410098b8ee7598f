// SPDX-License-Identifier: MIT
// What the text-file writers of both systems share: their messages, and the
// conversion of the text to the bytes of the file. Private to platform/:
// not one of the headers the library exports.
#pragma once

#include <QString>
#include <string>
#include <variant>

#include "TextFile.h"

namespace textfile {

// How a writer tells its caller why it failed: the message it returns, and
// the kind in *error where the caller asks for it (error may be null). Made
// as the write starts, it sets the kind to None.
class FailureReport {
 public:
  explicit FailureReport(TextFileError* error) : error_(error) {
    if (error_) *error_ = TextFileError::None;
  }
  QString operator()(TextFileError kind, QString message) const {
    if (error_) *error_ = kind;
    return message;
  }

 private:
  TextFileError* error_;
};

// "Ne peut créer le fichier <name> : <reason>".
QString cannotCreate(const QString& fileName, const QString& reason);

// A write that failed once the file was begun; the old file is still whole.
QString writeFailed(const QString& fileName, QString reason);

// A write that failed once the file was being written in place, whose old
// bytes could not be put back: they are in `copy`.
QString writeFailedCopyKept(const QString& fileName, const QString& reason, const QString& copy);

// The reason given for a name that holds a folder's other kinds of entries.
QString notARegularFile();

// The text with each '\n' as CR LF in the encoding, converted whole before
// the file is touched, or the message that names the first character it
// cannot hold (its line, as the text gives it) in `shownName`: one the code
// page lacks in Windows-1252, a lone surrogate in UTF-8.
std::variant<std::string, QString> encodeForFile(const QString& text, const QString& shownName,
                                                 FileEncoding encoding);

}  // namespace textfile
