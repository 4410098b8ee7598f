// SPDX-License-Identifier: MIT
// Windows: the arguments from the UTF-16 command line, the streams binary,
// text shown on a console as UTF-16, and the console in UTF-8.
// <windows.h> comes first: the other system headers need its types.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Console.h"

namespace {

// UTF-16 to UTF-8, a lone surrogate written as its three bytes (ED A0..BF xx)
// so that the reader of the arguments names it instead of passing a U+FFFD.
std::string utf8Of(std::wstring_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = static_cast<char16_t>(text[i]);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

UINT outputCodePageBefore = 0;
UINT inputCodePageBefore = 0;

// The console outlives the program: give it back the code pages it had.
void restoreCodePages() {
  if (outputCodePageBefore) SetConsoleOutputCP(outputCodePageBefore);
  if (inputCodePageBefore) SetConsoleCP(inputCodePageBefore);
}

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_ACCESS_DENIED: return EACCES;
    default: return EIO;
  }
}

// UTF-8 as UTF-16, or nothing for bytes that are not UTF-8 (Windows-1252,
// which --encoding asks for): those go to the console as they are.
std::optional<std::wstring> wideOf(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
  return text;
}

// All of the text to the console, in pieces it takes whole (a pair of
// surrogates never split between two).
bool writeConsole(HANDLE h, std::wstring_view text) {
  constexpr std::size_t Piece = 8192;
  while (!text.empty()) {
    std::size_t count = std::min(text.size(), Piece);
    if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
    DWORD written = 0;
    if (!WriteConsoleW(h, text.data(), static_cast<DWORD>(count), &written, nullptr)) {
      errno = errnoOf(GetLastError());
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(utf8Of(wide[i]));
  LocalFree(wide);
  return args;
}

std::string argumentText(std::string_view bytes) { return std::string(bytes); }

StandardStreams standardStreams() {
  StandardStreams streams;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  streams.inputClosed = in == nullptr || in == INVALID_HANDLE_VALUE;
  streams.outputClosed = out == nullptr || out == INVALID_HANDLE_VALUE;
  if (isConsole(out) || isConsole(error)) {
    if (GetConsoleOutputCP() != CP_UTF8) {
      outputCodePageBefore = GetConsoleOutputCP();
      SetConsoleOutputCP(CP_UTF8);
    }
  }
  if (isConsole(in) && GetConsoleCP() != CP_UTF8) {
    inputCodePageBefore = GetConsoleCP();
    SetConsoleCP(CP_UTF8);
  }
  if (outputCodePageBefore || inputCodePageBefore) std::atexit(restoreCodePages);
  // Straight to the handles: no C library stream, so no text mode between
  // the program's bytes and the file, pipe or console.
  if (isConsole(in)) {
    // What is typed at a console is read as UTF-16: its byte stream gives
    // NULs for characters beyond ASCII on many consoles, even in UTF-8.
    // What one read gives beyond `size` waits for the next; a high
    // surrogate at the end of a read waits for its other half.
    struct Typed {
      std::string utf8;
      std::wstring high;
    };
    streams.read = [in, typed = std::make_shared<Typed>()](char* data,
                                                           std::size_t size) -> std::ptrdiff_t {
      while (typed->utf8.empty()) {
        wchar_t units[4096];
        DWORD got = 0;
        if (!ReadConsoleW(in, units, DWORD(std::size(units)), &got, nullptr)) {
          errno = errnoOf(GetLastError());
          return -1;
        }
        if (got == 0) {  // the console is gone
          typed->utf8 = utf8Of(typed->high);
          typed->high.clear();
          break;
        }
        std::wstring text = std::exchange(typed->high, {});
        text.append(units, got);
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF) {
          typed->high = text.back();
          text.pop_back();
        }
        typed->utf8 = utf8Of(text);
      }
      const std::size_t taken = std::min(size, typed->utf8.size());
      std::copy_n(typed->utf8.data(), taken, data);
      typed->utf8.erase(0, taken);
      return static_cast<std::ptrdiff_t>(taken);
    };
  } else {
    streams.read = [in](char* data, std::size_t size) -> std::ptrdiff_t {
      DWORD got = 0;
      if (ReadFile(in, data, DWORD(std::min<std::size_t>(size, 1u << 20)), &got, nullptr))
        return got;
      // The writer of a pipe has closed its end: that is the end of input.
      if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
      errno = errnoOf(GetLastError());
      return -1;
    };
  }
  const auto writer = [](HANDLE h) {
    return [h, console = isConsole(h)](std::string_view bytes) {
      // A console shows UTF-16 as it is: through the console's byte stream,
      // even in UTF-8, older consoles show '?' for what their font's code
      // page lacks, or split characters across writes.
      if (console)
        if (const std::optional<std::wstring> text = wideOf(bytes)) return writeConsole(h, *text);
      while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), DWORD(std::min<std::size_t>(bytes.size(), 1u << 20)),
                       &written, nullptr)) {
          errno = errnoOf(GetLastError());
          return false;
        }
        if (written == 0) {
          errno = EIO;
          return false;
        }
        bytes.remove_prefix(written);
      }
      return true;
    };
  };
  streams.write = writer(out);
  streams.writeError = writer(error);
  return streams;
}

std::string withSystemLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The console's code page is UTF-8 (standardStreams()), and so are the
// reasons below.
QString fromLocaleText(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toLocaleText(std::string_view utf8) { return std::string(utf8); }

// In French whatever the language of the system: the C library of Windows
// speaks English only. The reasons a save or a stream can meet.
QString systemReason(int error) {
  switch (error) {
    case ENOSPC: return QString::fromUtf8("aucun espace disponible sur le p\u00E9riph\u00E9rique");
    case EIO: return QString::fromUtf8("erreur d'entr\u00E9e/sortie");
    case EACCES: return QString::fromUtf8("permission non accord\u00E9e");
    case ENOENT: return QString::fromUtf8("aucun fichier ou dossier de ce type");
    case EISDIR: return QString::fromUtf8("est un dossier");
    case EFBIG: return QString::fromUtf8("fichier trop volumineux");
    case EROFS: return QString::fromUtf8("support prot\u00E9g\u00E9 en \u00E9criture");
    case ENOMEM: return QString::fromUtf8("impossible d'allouer de la m\u00E9moire");
    case EBADF: return QString::fromUtf8("mauvais descripteur de fichier");
    case EINVAL: return QString::fromUtf8("argument invalide");
    case EPIPE: return QString::fromUtf8("relais bris\u00E9 (pipe)");
    case ENAMETOOLONG: return QString::fromUtf8("nom de fichier trop long");
    default: return QString::fromUtf8("erreur inconnue %1").arg(error);
  }
}

namespace {

const std::string* stopReply = nullptr;
int stopStatus = 1;
volatile LONG stopsHeld = 0;

BOOL WINAPI answerAndStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  if (InterlockedCompareExchange(&stopsHeld, 0, 0) != 0) return TRUE;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const char* data = stopReply->data();
  std::size_t left = stopReply->size();
  while (left > 0 && out != INVALID_HANDLE_VALUE && out != nullptr) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left, 1 << 20));
    if (!WriteFile(out, data, piece, &written, nullptr) || written == 0) break;
    data += written;
    left -= written;
  }
  ExitProcess(static_cast<UINT>(stopStatus));
}

}  // namespace

void answerStopSignals(std::string reply, int status) {
  SetConsoleCtrlHandler(answerAndStop, FALSE);
  delete stopReply;
  stopReply = new std::string(std::move(reply));
  stopStatus = status;
  SetConsoleCtrlHandler(answerAndStop, TRUE);
}

void holdStopSignals() { InterlockedExchange(&stopsHeld, 1); }
