// SPDX-License-Identifier: MIT
#include "TestCalls.h"

#include <QByteArray>
#include <array>
#include <cstdio>

// Turns call records into text for Qt Test's failure messages. Each toString() joins the fields in
// one line, passing strings and line lists through printable() and the form through formName(),
// and copied() makes the heap string that Qt Test takes over. Quotes and backslashes are escaped
// as well, so a printed \x always starts an escape: a"b comes out as "a\x22b".
std::string printable(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    // Where char is signed, 0xE9 would be negative and print as \xFFFFFFE9; unsigned it gives
    // \xE9.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
      // Five places: the backslash, the x, two digits and the closing null.
      std::array<char, 5> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", u);
      out += hex.data();
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string printable(const std::vector<std::string>& lines) {
  std::string out = "{";
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? ", " : "") + printable(lines[i]);
  return out + "}";
}

namespace {
const char* formName(TSortie form) {
  switch (form) {
    case soStandart: return "soStandart";
    case soIf: return "soIf";
    case soCase: return "soCase";
  }
  return "TSortie(?)";
}

// Qt Test releases the result of toString() with delete[], which matches qstrdup's new[].
char* copied(const std::string& text) { return qstrdup(text.c_str()); }
}  // namespace

char* toString(const TAppelDLG& call) {
  return copied("TAppelDLG{Lignes " + printable(call.Lignes) + ", Style " +
                std::to_string(call.Style) + ", Boutons " + std::to_string(call.Boutons) +
                ", Aide " + (call.Aide ? "true" : "false") + ", Contexte " +
                printable(call.Contexte) + ", Sortie " + formName(call.Sortie) + "}");
}

char* toString(const TAppelBOX& call) {
  return copied("TAppelBOX{Titre " + printable(call.Titre) + ", Lignes " + printable(call.Lignes) +
                ", Style " + std::to_string(call.Style) + ", Boutons " +
                std::to_string(call.Boutons) + ", Defaut " + std::to_string(call.Defaut) +
                ", Sortie " + formName(call.Sortie) + "}");
}
