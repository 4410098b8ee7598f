// SPDX-License-Identifier: MIT
// Runs the command line in-process on arbitrary arguments and standard input
// and checks what must hold for any of them: a documented status; on
// success nothing on standard error and, but for read, a source whose lines
// keep within the compiler's limit; on failure nothing on standard output
// and one reason (two lines for a usage error) of UTF-8 with no character
// that would act on the terminal. -o always names a file of a scratch folder
// of its own.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Choices.h"
#include "Command.h"

namespace {

void require(bool ok, const char* what, const std::vector<std::string>& args) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\nargs:", what);
  for (const std::string& a : args) std::fprintf(stderr, " [%s]", a.c_str());
  std::fprintf(stderr, "\n");
  std::abort();
}

bool plainUtf8(std::string_view text, bool source = false);

// The compiler's limit is in characters: a lead byte each in UTF-8 (the
// Lazarus form), a byte each in Windows-1252 (Delphi's, whose bytes past
// ASCII are seldom UTF-8; when they are, fewer are counted, never more).
// Either ends its lines with CR LF or LF.
void requireLinesWithinLimit(std::string_view source, const std::vector<std::string>& args) {
  const bool windows1252 = !plainUtf8(source, true);
  std::size_t characters = 0;
  for (std::size_t i = 0; i <= source.size(); ++i) {
    const char c = i < source.size() ? source[i] : '\n';
    if (c == '\n') {
      require(characters <= 1023, "a line past the compiler's limit", args);
      characters = 0;
    } else if (c != '\r' && (windows1252 || (c & 0xC0) != 0x80)) {
      ++characters;
    }
  }
}

std::string contents(const std::string& fileName) {
  std::string text;
  if (std::FILE* f = std::fopen(fileName.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      text.append(buffer, got);
    std::fclose(f);
  }
  return text;
}

// The options and the words that are not a choice's own, or are one's in
// another form (another case, a list in brackets).
constexpr std::array<std::string_view, 38> fixedWords{"dlg",
                                                      "box",
                                                      "read",
                                                      "--options",
                                                      "--type",
                                                      "--buttons",
                                                      "--help-context",
                                                      "--title",
                                                      "--icon",
                                                      "--default",
                                                      "--form",
                                                      "--encoding",
                                                      "--target",
                                                      "--target=",
                                                      "delphi",
                                                      "LAZARUS",
                                                      "--",
                                                      "-h",
                                                      "--help",
                                                      "--version",
                                                      "--type=",
                                                      "--buttons=",
                                                      "MTCUSTOM",
                                                      "[mbOk, mbCancel]",
                                                      "mbHelp",
                                                      "mb_yesnocancel",
                                                      "0",
                                                      "2147483647",
                                                      "2147483648",
                                                      "utf-8",
                                                      "windows-1252",
                                                      "l'été",
                                                      "Czy zapisać'",
                                                      "'😀'",
                                                      "e\u0301\u202F\u200F",
                                                      "\xED\xA0\x80",
                                                      "",
                                                      "\xEF\xBB\xBF"};

// What an argument is picked from: the fixed words, and each choice's word
// as the model's tables give it (a MessageDlg set as its list of buttons).
std::vector<std::string> dictionary() {
  std::vector<std::string> all(fixedWords.begin(), fixedWords.end());
  for (const MessageType& type : MessageTypesDLG) all.emplace_back(type.argument);
  for (const MessageType& icon : IconsBOX) all.emplace_back(icon.argument);
  for (const ButtonSet& set : ButtonSetsBOX) all.emplace_back(set.constant);
  for (const ButtonSet& set : ButtonSetsDLG) {
    std::string list;
    for (int i = 0; i < set.count; ++i)
      list +=
          (i ? "," : "") + std::string(namesOf(set.buttons[static_cast<std::size_t>(i)]).member);
    all.push_back(list);
  }
  for (const DefaultButton& button : DefaultButtons) all.emplace_back(button.argument);
  for (const OutputForm& form : OutputForms) all.emplace_back(form.argument);
  return all;
}

// Whether the bytes are UTF-8 and free of what acts on a terminal, LF apart
// (and CR, TAB and the other characters a source may hold, when it is one).
bool plainUtf8(std::string_view text, bool source) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = b[i];
    std::size_t length = 1;
    if (cp >= 0x80) {
      length = cp >= 0xF0 ? 4 : cp >= 0xE0 ? 3 : cp >= 0xC2 ? 2 : 0;
      if (length == 0 || i + length > text.size()) return false;
      cp &= 0x7F >> length;
      for (std::size_t k = 1; k < length; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b[i + k] & 0x3F);
      }
    }
    if (!source &&
        ((cp < 0x20 && cp != '\n') || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029))
      return false;
    i += length;
  }
  return true;
}

std::string scratch;

// The scratch folder has the same name on every run, so that a run from a
// fixed seed takes the same course on any machine: the file's name reaches
// the messages read here, and so the values the fuzzer learns from. It is
// held by a lock while the run lasts; a second run at the same time, or a
// folder of that name that is not the user's, gets a folder of a random name.
bool holdFixedScratch() {
  const std::string folder = "/tmp/fuzz_cli.scratch";
  struct stat st;
  if (mkdir(folder.c_str(), 0700) != 0 &&
      (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
       (st.st_mode & 077) != 0))
    return false;
  const int lock =
      open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (lock >= 0) close(lock);
    return false;
  }
  scratch = folder;  // the lock stays open, and held, until the process ends
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (holdFixedScratch()) return 0;
  char folder[] = "/tmp/fuzz_cli-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  scratch = folder;
  std::atexit([] { rmdir(scratch.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> words = dictionary();
  FuzzedDataProvider in(data, size);
  std::vector<std::string> args;
  for (int n = in.ConsumeIntegralInRange(0, 10); n > 0; --n) {
    std::string arg =
        in.ConsumeBool()
            ? std::string(words[in.ConsumeIntegralInRange<std::size_t>(0, words.size() - 1)])
            : in.ConsumeRandomLengthString(40);
    // No file is written but the scratch one.
    if (arg.starts_with("-o") || arg.starts_with("--output")) continue;
    args.push_back(std::move(arg));
  }
  const std::string file = scratch + "/out.txt";
  const bool toFile = in.ConsumeBool();
  if (toFile) args.insert(args.begin() + (args.empty() ? 0 : 1), {"-o", file});
  const std::string input = in.ConsumeRemainingBytesAsString();

  // libFuzzer's timer is SIGALRM, which a save takes for a stop sent to the
  // program: it puts the file back and ends the process. Held back while a
  // file may be written, it reaches libFuzzer once the save has given back
  // its handler.
  sigset_t alarm, unblocked;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  if (toFile) pthread_sigmask(SIG_BLOCK, &alarm, &unblocked);
  const GeneratorRun run = runGenerator(args, input);
  if (toFile) pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  require(run.status == 0 || run.status == EX_USAGE || run.status == EX_DATAERR ||
              run.status == EX_CANTCREAT || run.status == EX_IOERR || run.status == EX_OSERR,
          "a status the manual does not give", args);
  if (run.status == 0) {
    require(run.err.empty(), "a success with a reason", args);
    // read keeps the user's own lines, whatever their length and their
    // ends: only what dlg and box write alone must keep within the limit.
    if (std::find(args.begin(), args.end(), "read") == args.end()) {
      requireLinesWithinLimit(run.out, args);
      if (toFile) requireLinesWithinLimit(contents(file), args);
    }
  } else {
    require(run.out.empty(), "a failure with a result", args);
    require(run.err.starts_with("dialogcrafter-gen : "), "a reason without the program's name",
            args);
    require(plainUtf8(run.err), "a reason that acts on the terminal", args);
    std::size_t lines = 0;
    for (const char c : run.err) lines += c == '\n';
    require(lines == (run.status == EX_USAGE ? 2u : 1u) && run.err.back() == '\n',
            "a reason of more lines than one", args);
  }
  if (toFile) std::remove(file.c_str());
  return 0;
}
