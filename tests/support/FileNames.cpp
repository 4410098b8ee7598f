// SPDX-License-Identifier: MIT
#include "FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Lays out small scenes of files, folders and links, and reads them back as a map from relative
// path to a tagged string. The pieces fit together in this order: a case's setUp fills a
// ScratchFolder, folderBytes reads it before and after a save, afterSave works out the map to
// expect from the first reading, and listing makes two maps readable side by side. Paths stay
// plain bytes throughout, because some of the names are not UTF-8. The scene helpers return false
// on failure, so a setUp can chain them with && and stop at the first that fails.
bool put(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // Flushed before the stream is tested, so that a failed write shows here and is not lost in the
  // destructor. A failed open ends up false here too.
  return bool(file.flush());
}

// The target is stored as given and not looked up, so it may be missing or be the link itself. A
// relative one counts from the folder the link stands in.
bool link(const std::string& target, const std::string& path) {
  return symlink(target.c_str(), path.c_str()) == 0;
}

// False also when the folder is already there, so each scene needs a fresh one.
bool folder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

// The usual surroundings: two files of the same name in two folders, and a
// link to the deeper folder, so that "lnkdir/.." leads to sub.
bool usual(const std::string& f) {
  // The order matters: sub must exist before sub/deep, and both before the file put into sub.
  return put(f + "/victim", "old victim\r\n") && folder(f + "/sub") && folder(f + "/sub/deep") &&
         put(f + "/sub/victim", "old sub/victim\r\n") && link("sub/deep", f + "/lnkdir");
}

// Usual Linux file systems take names of at most 255 bytes, hence the case with 256 that must
// write nothing.
const std::string long255(255, 'n');
const std::string long249 = std::string(249, 'm');

// The recursion passes root on unchanged and lets relative grow, "sub" and then "sub/deep", so the
// keys never hold the scratch folder's own path.
void walk(const std::string& root, const std::string& relative,
          std::map<std::string, std::string>& into) {
  const std::string here = relative.empty() ? root : root + "/" + relative;
  DIR* dir = opendir(here.c_str());
  // A folder that cannot be opened adds no entries; below the root its own "folder" entry is
  // already made.
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    const std::string full = root + "/" + rel;
    struct stat st {};
    // lstat does not follow links, so a link is recorded as itself and one that leads to itself
    // cannot send the walk round forever.
    if (lstat(full.c_str(), &st) != 0) {
      into[rel] = "(gone)";
    } else if (S_ISLNK(st.st_mode)) {
      std::string target(PATH_MAX, '\0');
      const ssize_t n = readlink(full.c_str(), target.data(), target.size());
      // readlink writes no terminating null, so its count sets the length; a failure, -1, leaves
      // the target empty.
      into[rel] = "link -> " + target.substr(0, n < 0 ? 0 : std::size_t(n));
    } else if (S_ISDIR(st.st_mode)) {
      into[rel] = "folder";
      walk(root, rel, into);
    } else if (S_ISREG(st.st_mode)) {
      std::ifstream file(full, std::ios::binary);
      std::ostringstream bytes;
      // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an
      // empty string and the entry is "file: ".
      bytes << file.rdbuf();
      into[rel] = "file: " + bytes.str();
    } else {
      // Not opened, since reading a named pipe, for one, could block.
      into[rel] = "other";
    }
  }
  closedir(dir);
}

}  // namespace

// Built at the first call and unchanged after it, so an index names the same case for the whole
// run. The lambdas capture nothing because setUp is a plain function pointer.
const std::vector<NameCase>& nameCases() {
  static const std::vector<NameCase> cases{
      {"a new name", usual, "new.txt", "new.txt"},
      {"an existing file", usual, "victim", "victim"},
      {".. after a link to a folder", usual, "lnkdir/../victim", "sub/victim"},
      {".. after a link to a link to a folder",
       [](const std::string& f) { return usual(f) && link("lnkdir", f + "/l2"); }, "l2/../victim",
       "sub/victim"},
      {".. after a folder that is missing", usual, "nodir/../victim", ""},
      {".. after a file", usual, "victim/../victim", ""},
      {"a link to a link to a file",
       [](const std::string& f) {
         // Leads from l0 to l1 to victim; the save must change victim and leave both links as
         // links.
         return usual(f) && link("victim", f + "/l1") && link("l1", f + "/l0");
       },
       "l0", "victim"},
      {"a relative link read from its own folder",
       [](const std::string& f) { return usual(f) && link("../victim", f + "/sub/up"); }, "sub/up",
       "victim"},
      {"a link to a name still free",
       [](const std::string& f) { return usual(f) && link("sub/made.txt", f + "/dangling"); },
       "dangling", "sub/made.txt"},
      {"a link into a missing folder",
       [](const std::string& f) { return usual(f) && link("absent/x.txt", f + "/lost"); }, "lost",
       ""},
      {"a link to itself",
       [](const std::string& f) { return usual(f) && link("loop", f + "/loop"); }, "loop", ""},
      {"two links to each other",
       [](const std::string& f) {
         // The first link is made while its target is still missing, which symlink does not mind.
         return usual(f) && link("ping", f + "/pong") && link("pong", f + "/ping");
       },
       "ping", ""},
      {"a folder link to itself on the way",
       [](const std::string& f) { return usual(f) && link("round", f + "/round"); }, "round/x.txt",
       ""},
      {"a link to a folder", [](const std::string& f) { return usual(f); }, "lnkdir", ""},
      {"a name ending in a slash", usual, "sub/", ""},
      // A trailing slash makes the name a folder's, through a link too.
      {"a link to a folder, with a trailing slash", usual, "lnkdir/", ""},
      {"a link to a file, with a trailing slash",
       [](const std::string& f) { return usual(f) && link("victim", f + "/l1"); }, "l1/", ""},
      {"a link to a name still free, with a trailing slash",
       [](const std::string& f) { return usual(f) && link("sub/made.txt", f + "/dangling"); },
       "dangling/", ""},
      {"a file, with a trailing slash", usual, "victim/", ""},
      {"a missing folder", usual, "absent/new.txt", ""},
      // The dialog shows only the file that is there, so its name is that one.
      {"bytes that are not UTF-8, beside their replacement character",
       [](const std::string& f) {
         // This file's name really is U+FFFD, three bytes in UTF-8. Saved to as bytes, \xFF.inc is
         // a new file beside it; read as text, \xFF turns into U+FFFD and leads to this one.
         return usual(f) && put(f + "/\xEF\xBF\xBD.inc", "old U+FFFD\r\n");
       },
       "\xFF.inc", "\xFF.inc", false, "\xEF\xBF\xBD.inc"},
      {"an existing Latin-1 name",
       [](const std::string& f) {
         // Both \xE9 bytes read as U+FFFD in text, yet no other file here reads the same, so the
         // text still leads to this one.
         return usual(f) && put(f + "/\xE9t\xE9.txt", "old latin-1\r\n");
       },
       "\xE9t\xE9.txt", "\xE9t\xE9.txt", false, "\xE9t\xE9.txt"},
      {"a Latin-1 folder",
       [](const std::string& f) {
         // Here the bytes that are not UTF-8 stand in the folder's part of the path, and the
         // file's own name is plain.
         return usual(f) && folder(f + "/d\xE9j\xE0") &&
                put(f + "/d\xE9j\xE0/victim", "old in latin-1 folder\r\n");
       },
       "d\xE9j\xE0/victim", "d\xE9j\xE0/victim", false, "d\xE9j\xE0/victim"},
      // Two names that read the same as text: which one is meant cannot be told.
      {"two names that read the same",
       [](const std::string& f) {
         // \xFF and \xFE both read as U+FFFD. The bytes still tell the files apart, so only the
         // save through text must write nothing.
         return usual(f) && put(f + "/\xFF.inc", "old FF\r\n") &&
                put(f + "/\xFE.inc", "old FE\r\n");
       },
       "\xFF.inc", "\xFF.inc", false, ""},
      {"a 255-byte existing name",
       [](const std::string& f) { return usual(f) && put(f + "/" + long255, "old long\r\n"); },
       long255, long255},
      {"a 249-byte existing name",
       [](const std::string& f) { return usual(f) && put(f + "/" + long249, "old long\r\n"); },
       long249, long249},
      {"a 255-byte new name", usual, "sub/" + long255, "sub/" + long255},
      {"a 256-byte new name", usual, std::string(256, 'x'), ""},
      {"a link to a 255-byte name through ..",
       [](const std::string& f) {
         // The ".." in the link counts from sub/deep, where far really stands, and not from
         // lnkdir's place at the top. That gives sub and the long name.
         return usual(f) && put(f + "/sub/" + long255, "old long\r\n") &&
                link("../" + long255, f + "/sub/deep/far");
       },
       "lnkdir/far", "sub/" + long255},
  };
  return cases;
}

// The map sorts by path, so the order readdir happens to give does not matter. A missing folder
// gives an empty map, just as an empty one does.
std::map<std::string, std::string> folderBytes(const std::string& folder) {
  std::map<std::string, std::string> all;
  walk(folder, "", all);
  return all;
}

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/names-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern itself. When it fails path_ stays
  // empty, which a caller can test and the destructor takes as nothing to remove.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  // Links are removed, never followed.
  const std::string command = "rm -rf -- '" + path_ + "'";
  [[maybe_unused]] const int status = std::system(command.c_str());
}

std::map<std::string, std::string> afterSave(const std::map<std::string, std::string>& before,
                                             const std::string& written, const std::string& bytes) {
  std::map<std::string, std::string> after = before;
  // The tag must be the one walk writes, or a good save would compare unequal. An existing entry
  // is replaced, a new name added.
  if (!written.empty()) after[written] = "file: " + bytes;
  return after;
}

std::string listing(const std::map<std::string, std::string>& contents) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  auto add = [&](const std::string& bytes) {
    for (const char c : bytes) {
      // Made unsigned first, as a negative char would give a wrong index into hex. The byte 0xE9
      // gives 14 and 9, written \xE9, and a line end becomes \x0D\x0A, which keeps each entry on
      // one line.
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7F)
        text += c;
      else
        text += {'\\', 'x', hex[b >> 4], hex[b & 15]};
    }
  };
  for (const auto& [name, what] : contents) {
    add(name);
    text += " = ";
    add(what);
    text += '\n';
  }
  return text;
}

std::string latin1FrenchLocales() {
  // Declared before made, whose initialiser uses it. Both are set at the first call only, so
  // localedef runs once and later calls reuse its result.
  static const ScratchFolder folder;
  static const bool made = [] {
    if (folder.path().empty()) return false;
    const std::string command =
        "localedef -i fr_FR -f ISO-8859-1 '" + folder.path() + "/fr_FR.ISO-8859-1' >/dev/null 2>&1";
    // localedef warns, and may say it failed, yet make it: the files tell.
    [[maybe_unused]] const int status = std::system(command.c_str());
    struct stat st {};
    return stat((folder.path() + "/fr_FR.ISO-8859-1/LC_CTYPE").c_str(), &st) == 0;
  }();
  return made ? folder.path() : std::string();
}

// For a test's data function, where the columns must be added before any row. Case i fills rows 2i
// and 2i + 1.
void addNameRows() {
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("unnamed");
  for (std::size_t i = 0; i < nameCases().size(); ++i) {
    QTest::newRow(nameCases()[i].title) << int(i) << true;
    QTest::newRow((std::string(nameCases()[i].title) + ", no unnamed temporary files").c_str())
        << int(i) << false;
  }
}
