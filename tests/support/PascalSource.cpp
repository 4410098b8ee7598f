// SPDX-License-Identifier: MIT
#include "PascalSource.h"

#include <cctype>

std::optional<StringExpressions> readStringExpressions(const std::vector<std::string>& lines) {
  std::string src;
  for (const auto& l : lines) src += l + '\n';

  StringExpressions out;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < src.size() && (src[i] == ' ' || src[i] == '\n')) ++i;
  };
  while (i < src.size()) {
    if (src[i] != '\'' && src[i] != '#') {
      ++i;
      continue;
    }
    std::string value;
    for (;;) {
      if (i < src.size() && src[i] == '\'') {
        std::size_t length = 0;
        ++i;
        for (;;) {
          if (i >= src.size() || src[i] == '\n') return std::nullopt;
          if (src[i] == '\'') {
            if (i + 1 < src.size() && src[i + 1] == '\'') {
              value += '\'';
              length += 2;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          value += src[i++];
          ++length;
        }
        out.longestLiteral = std::max(out.longestLiteral, length);
      } else if (i < src.size() && src[i] == '#') {
        ++i;
        int code = 0;
        while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i])))
          code = code * 10 + (src[i++] - '0');
        value += static_cast<char>(code);
      }
      // Literals and characters may follow each other directly or after a '+'.
      std::size_t mark = i;
      skipBlanks();
      if (i < src.size() && src[i] == '+') {
        ++i;
        skipBlanks();
        continue;
      }
      if (i < src.size() && (src[i] == '\'' || src[i] == '#')) continue;
      i = mark;
      break;
    }
    out.values.push_back(value);
  }
  return out;
}
