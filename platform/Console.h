// SPDX-License-Identifier: MIT
// What a command-line program gets from its system and how it writes back:
// its arguments, its standard streams and its line ends. Qt Core only.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's name. On POSIX systems they are the
// bytes given (argumentText reads the text among them). On Windows they are read from the UTF-16
// command line, since `argv` holds them in the ANSI code page, where most characters become '?'; a
// lone surrogate is kept as its three bytes, which no UTF-8 reader accepts, so it is refused rather
// than replaced.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

// An argument that is text (a line of the message, a title, a value), in
// UTF-8. On POSIX systems the bytes given are in the locale's encoding, as
// the terminal typed them: converted from it, a byte the encoding lacks left
// as it is, for the reader of UTF-8 to refuse. On Windows the arguments are
// UTF-8 already. A file name is no text: it stays the bytes given.
std::string argumentText(std::string_view bytes);

// The standard streams of one run of a command-line program, as bytes. The
// program takes its own (standardStreams()); tests and the fuzzer run it
// over memory.
struct StandardStreams {
  // Up to `size` bytes of standard input into `data`: how many, 0 at its
  // end (read no further), or -1 with errno set.
  std::function<std::ptrdiff_t(char* data, std::size_t size)> read;
  // All of `bytes` to standard output, or to standard error: false, with
  // errno set, when not all of them went.
  std::function<bool(std::string_view bytes)> write;
  std::function<bool(std::string_view bytes)> writeError;
  // The stream was closed when the program started.
  bool inputClosed = false;
  bool outputClosed = false;
};

// The process's own streams, bytes in and out as given: nothing rewrites a
// line end (Windows' text mode would turn each CR LF into CR CR LF). Call
// first thing in main, before anything opens a descriptor: on POSIX systems
// a stream closed when the program starts is noted, and its descriptor
// taken by /dev/null so that nothing opened later (Qt's own descriptors)
// takes its number and is read or written as if it were the stream. On
// Windows a console's code pages are UTF-8 until the program exits.
StandardStreams standardStreams();

// The line end this system's programs write on their standard streams.
#ifdef _WIN32
inline constexpr std::string_view SystemLineEnd = "\r\n";
#else
inline constexpr std::string_view SystemLineEnd = "\n";
#endif

// The character that ends text read from standard input where it starts a
// line, or '\0' for none: on Windows Ctrl-Z, as its C library reads text
// and as its console ends what is typed (Ctrl+Z Enter), while the console
// itself never ends; on POSIX systems it is a character like another
// (Ctrl-D ends what a terminal types).
#ifdef _WIN32
inline constexpr char EndOfTextMarker = '\x1A';
#else
inline constexpr char EndOfTextMarker = '\0';
#endif

// The text, whose lines end with '\n', with SystemLineEnd instead.
std::string withSystemLineEnds(std::string_view text);

// The locale's own encoding: the system's messages come in it and a
// terminal shows it. On POSIX systems the LC_CTYPE code set, the C
// locale's plain ASCII taken as UTF-8, as Qt takes it; on Windows UTF-8,
// the code page standardStreams() gives the console.
QString fromLocaleText(std::string_view bytes);
// UTF-8 text in the locale's encoding; a character it lacks becomes its
// nearest spelling there, or '?'.
std::string toLocaleText(std::string_view utf8);

// The reason for an error number (errno), starting in lower case as it
// reads after a colon: for the reasons a user meets saving or reading a file
// (permission, read-only file system, no space, name too long, not a folder,
// is a folder, file too large, operation not permitted, no such file, too
// many links...) the program's own French whatever the locale; for the rest
// the system's, in the locale's language.
QString systemReason(int error);

// Until the program ends, a stop signal (TERM, INT, HUP or QUIT on POSIX
// systems; a console's Ctrl+C, Ctrl+Break or closing on Windows) writes
// `reply` to standard output and ends the program with `status`: what a
// filter that is stopped owes the editor that waits to put its text back.
// holdStopSignals() then leaves them unanswered for the rest of the run, for
// the program's own last words (a signal then neither writes nor stops it).
void answerStopSignals(std::string reply, int status);
void holdStopSignals();
