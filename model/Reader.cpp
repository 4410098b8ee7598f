// SPDX-License-Identifier: MIT
#include "Reader.h"

ReadResult readCall(std::string_view) { return ReadRefusal{"pas encore", {}, true}; }
std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall&,
                                                   const TAppelDLG&) {
  return std::string(source);
}
std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall&,
                                                   const TAppelBOX&) {
  return std::string(source);
}
std::string placedReason(const ReadRefusal& r) { return r.reason; }
std::string utf8FromWindows1252(std::string_view bytes) { return std::string(bytes); }
bool windows1252FromUtf8(std::string_view utf8, std::string& bytes) {
  bytes = std::string(utf8);
  return true;
}
