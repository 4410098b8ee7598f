// SPDX-License-Identifier: MIT
// What a dialogcrafter-gen command line asks for, read from its arguments
// alone: the texts are read in the locale's encoding (argumentText) and
// stay UTF-8, as typed (the call is composed when it is made); a file name
// stays its bytes.
// "read" takes its call from standard input, so only how to write it again.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Calls.h"
#include "Generator.h"
#include "TextFile.h"

enum class Command { Dlg, Box, Read, Help, Version };
enum class Encoding { Utf8, Windows1252 };

// The encodings the source is written in, one entry each, read by the
// parser, the help, the messages and the tests: the name they give it and
// another spelling --encoding takes (both in any case), the compiler whose
// source it gives when --target is not given and what that source is, as
// the help says it, and how -o saves it.
struct EncodingName {
  Encoding encoding;
  std::string_view name;
  std::string_view alias;
  Target target;
  std::string_view source;
  FileEncoding file;
};

inline constexpr std::array<EncodingName, 2> Encodings{{
    {Encoding::Utf8, "utf-8", "utf8", Target::Lazarus, "source pour Lazarus", FileEncoding::Utf8},
    {Encoding::Windows1252, "windows-1252", "cp1252", Target::Delphi,
     "source pour Delphi, avec CR LF", FileEncoding::Windows1252},
}};

// What is written when neither --encoding nor --target is given: UTF-8 on
// standard output, and a file as "Sauver" saves it.
inline constexpr Encoding StandardOutputEncoding = Encoding::Utf8;
inline constexpr Encoding OutputFileEncoding = Encoding::Windows1252;

const EncodingName& entryOf(Encoding encoding);

struct Request {
  Command command = Command::Help;
  // Everything but the message and the title: the window's initial state,
  // changed by the options.
  TAppelDLG dlg = initialCallDLG();
  TAppelBOX box = initialCallBOX();
  std::optional<std::string> title;       // UTF-8; none keeps the window's
  std::vector<std::string> lines;         // UTF-8, one per LINE argument
  bool linesGiven = false;                // else the message comes from standard input
  std::optional<std::string> outputFile;  // the bytes given
  // Settled together once every option is read: --target sets both; else
  // the encoding (--encoding, or windows-1252 for -o, utf-8 for standard
  // output) gives the form, Delphi's for windows-1252, Lazarus' for utf-8.
  Encoding encoding = StandardOutputEncoding;
  Target target = Target::Lazarus;
  // read: the form to write the call in (none keeps the one read), and
  // whether to print the dlg or box command line that makes it instead.
  std::optional<TSortie> readForm;
  bool printOptions = false;
};

// A help context's digits as --help-context writes them: without the zeros
// in front, so that read writes what dlg does for the same choices.
std::string plainHelpContext(std::string_view digits);

// A command line that makes no sense: the one-line reason, in French.
struct UsageError {
  std::string reason;
};

// The arguments after the program's name.
std::variant<Request, UsageError> parseArguments(const std::vector<std::string>& args);

// The text as a terminal may show it inside a message: UTF-8 as it is, but
// a character that would act on the terminal or on the lines around it (a
// control character, a line or paragraph separator, a direction mark) as
// its code point, "<U+001B>", and a byte that is not UTF-8 as its value,
// "<0xFF>".
std::string shownText(std::string_view bytes);
