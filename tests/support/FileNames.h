// SPDX-License-Identifier: MIT
// Every kind of name a save may be given, each in a folder of its own, and
// everything in that folder read back as bytes: a save must change the one
// file the name leads to, as the system resolves it, and nothing else.
#pragma once

#include <map>
#include <string>
#include <vector>

struct NameCase {
  const char* title;
  // Lays out the scene in the folder (its full path, bytes); false when it
  // cannot be had here.
  bool (*setUp)(const std::string& folder);
  std::string name;     // the name saved to, relative to the folder (bytes)
  std::string written;  // the file that must get the text, relative; empty: none may
  // The name's bytes are not UTF-8: as a QString (the save dialog's, which
  // reads each byte that is not UTF-8 as U+FFFD) it names a file that
  // `throughText` is, or none when empty.
  bool utf8 = true;
  std::string throughText = {};
};

const std::vector<NameCase>& nameCases();

// The cases as the rows of a Qt Test table: "row", the case's index, and
// "unnamed", whether the writer may use an unnamed temporary file; each
// case once with and once without.
void addNameRows();

// Everything under the folder, by path relative to it (bytes, never
// decoded): a file's bytes, a link's target, or what else stands there.
std::map<std::string, std::string> folderBytes(const std::string& folder);

// A new temporary folder (bytes of its path); removed with all it holds
// when the value goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What a folder must hold after a save of `text` through the case's name
// (success: the one file written; failure: as before).
// `written` names the file written, relative to the folder, empty for none.
std::map<std::string, std::string> afterSave(const std::map<std::string, std::string>& before,
                                             const std::string& written, const std::string& bytes);

// The folder's contents one entry a line, bytes that are not printable
// ASCII as \xHH: for comparing two listings readably.
std::string listing(const std::map<std::string, std::string>& contents);

// A folder for LOCPATH holding the locale "fr_FR.ISO-8859-1" (French in
// Latin-1), made with localedef for the life of the test program; empty
// when this system cannot make it.
std::string latin1FrenchLocales();
