// SPDX-License-Identifier: MIT
#include "Splice.h"

// The first LF decides for the whole text, so mixed line ends take the form of the first. A text
// with no line end gets LF. replaceSelection and insertAtLine pass the result to indentedLines.
std::string_view lineEndOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  if (lf != std::string_view::npos) return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
  // A text of lines ended by CR alone, as old Mac files are.
  return text.find('\r') != std::string_view::npos ? "\r" : "\n";
}

std::string_view indentationAt(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t begin = offset;
  while (begin > 0 && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
  // Counted to the first non-blank, even beyond `offset`: an offset inside the indentation still
  // gives all of it.
  std::size_t end = begin;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  // A view into `text`, valid only as long as its characters are.
  return text.substr(begin, end - begin);
}

std::string indentedLines(std::string_view lines, std::string_view lineEnd,
                          std::string_view indent) {
  // Just one '\n' goes; callers add the closing line end where their text needs it.
  if (!lines.empty() && lines.back() == '\n') lines.remove_suffix(1);
  std::string out;
  out.reserve(lines.size() + lines.size() / 16 + indent.size());
  std::size_t from = 0;
  for (std::size_t lf = lines.find('\n'); lf != std::string_view::npos;
       lf = lines.find('\n', from)) {
    out.append(lines.substr(from, lf - from));
    out.append(lineEnd);
    from = lf + 1;
    // No trailing blanks on an empty line.
    if (from < lines.size() && lines[from] != '\n') out.append(indent);
  }
  // The first line gets no indent here: the caller has already written it.
  out.append(lines.substr(from));
  return out;
}

namespace {

bool endsWithLineEnd(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

// With "  x;\r\n" selected, the source "a\nb\n" gives "  a\r\n  b\r\n".
std::string replaceSelection(std::string_view selection, const GeneratedSource& source) {
  const std::string_view indent = indentationAt(selection, 0);
  const std::string_view lineEnd = lineEndOf(selection);
  std::string out(indent);
  out += indentedLines(source.text(), lineEnd, indent);
  if (endsWithLineEnd(selection)) out += lineEnd;
  return out;
}

LineSpan lineAt(std::string_view text, std::size_t line) {
  std::size_t begin = 0;
  for (std::size_t n = 1; n < line; ++n) {
    const std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) return {text.size(), text.size()};
    begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  std::size_t end = text.find_first_of("\r\n", begin);
  if (end == std::string_view::npos) end = text.size();
  return {begin, end};
}

std::string insertAtLine(std::string_view unit, std::size_t line, const GeneratedSource& source) {
  const std::string_view lineEnd = lineEndOf(unit);
  const LineSpan at = lineAt(unit, line < 1 ? 1 : line);
  const std::string_view indent = indentationAt(unit, at.begin);
  // True for an empty line too, where both lengths are 0.
  const bool blank = indent.size() == at.end - at.begin;
  std::string out;
  out.reserve(unit.size() + source.text().size() + 64);
  if (at.begin == unit.size()) {
    // Past the last line: a line of its own at the end.
    out.append(unit);
    if (!unit.empty() && !endsWithLineEnd(unit)) out.append(lineEnd);
    out.append(indentedLines(source.text(), lineEnd, ""));
    out.append(lineEnd);
    return out;
  }
  out.append(unit.substr(0, at.begin));
  out.append(indent);
  out.append(indentedLines(source.text(), lineEnd, indent));
  if (blank) {
    // Resumes at the blank line's own line end, so none is added.
    out.append(unit.substr(at.end));
  } else {
    out.append(lineEnd);
    // From the line's start, since its indentation was written above for the new source only.
    out.append(unit.substr(at.begin));
  }
  return out;
}
