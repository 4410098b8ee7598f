// SPDX-License-Identifier: MIT
// Feeds arbitrary source to the reader of existing calls and checks what
// must hold for any of it: a refusal is one line, of UTF-8 where the source
// is, placed inside the source. A call read is one the generator writes back
// exactly (its source reads back to the same record, alone and all ours),
// and one the source takes again: written back unchanged it reads the same
// and only the call's own text changes; in another output form or on the
// other page, the rewrite is refused or reads back as asked, the source
// around the statement kept, and the generator's own source is never refused
// a form its set offers. Both targets' sources read back the same. Sources past the command line's
// limit, 4 MiB, are not read: no user can hand one over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Generator.h"
#include "Reader.h"
#include "Splice.h"

namespace {

constexpr std::size_t MaxSourceBytes = 4 << 20;

[[noreturn]] void broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "broken: %s\n", what);
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void require(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) broken(what, detail);
}

bool validUtf8(std::string_view text) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned c = b[i];
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((b[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The record as one line, for the report of a difference.
std::string lines(const std::vector<std::string>& lines) {
  std::string s = "{";
  for (const std::string& l : lines) s += "[" + l + "]";
  return s + "}";
}
std::string shown(const TAppelDLG& d) {
  return "DLG " + lines(d.Lignes) + " style " + std::to_string(d.Style) + " boutons " +
         std::to_string(d.Boutons) + " aide " + std::to_string(d.Aide) + " contexte [" +
         d.Contexte + "] sortie " + std::to_string(d.Sortie);
}
std::string shown(const TAppelBOX& b) {
  return "BOX [" + b.Titre + "] " + lines(b.Lignes) + " style " + std::to_string(b.Style) +
         " boutons " + std::to_string(b.Boutons) + " defaut " + std::to_string(b.Defaut) +
         " sortie " + std::to_string(b.Sortie);
}
template <typename Record>
std::string difference(const Record& expected, const Record& got) {
  return "expected " + shown(expected) + "\n     got " + shown(got);
}

void checkRefusal(const ReadRefusal& refusal, std::string_view source) {
  require(!refusal.reason.empty(), "a refusal without a reason");
  const std::string placed = placedReason(refusal);
  require(placed.find_first_of("\r\n") == std::string::npos,
          "a placed reason of more than one line", placed);
  // The reason may quote the source: UTF-8 when the source is.
  if (validUtf8(source))
    require(validUtf8(refusal.reason) && validUtf8(placed), "a reason that is not UTF-8", placed);
  // Within the source, its end included, however its lines end.
  std::size_t ends = 0;
  for (const char c : source) ends += c == '\n' || c == '\r';
  require(refusal.place.line >= 1 && refusal.place.line <= ends + 1 && refusal.place.column >= 1 &&
              refusal.place.column <= source.size() + 1,
          "a refusal placed outside the source", placed);
}

const ReadCall& requireCall(const ReadResult& result, std::string_view source, const char* what) {
  if (const auto* refusal = std::get_if<ReadRefusal>(&result)) {
    const std::string reason = placedReason(*refusal);
    broken(what, reason + "\nin:\n" + std::string(source));
  }
  return std::get<ReadCall>(result);
}

void checkSpans(const ReadCall& read, std::string_view source) {
  require(read.statement.begin <= read.call.begin && read.call.begin < read.call.end &&
              read.call.end <= read.statement.end && read.statement.end <= source.size(),
          "the call's or statement's span outside the source or each other");
  require(source[read.call.end - 1] == ')', "a call's span that does not end at its ')'");
}

// The record read on its page, and the other page's record as the window
// starts with it.
template <typename Record>
const Record& recordOf(const ReadCall& read);
template <>
const TAppelDLG& recordOf(const ReadCall& read) {
  return read.dlg;
}
template <>
const TAppelBOX& recordOf(const ReadCall& read) {
  return read.box;
}

template <typename Record>
constexpr CallPage pageOf = std::is_same_v<Record, TAppelDLG> ? CallPage::DLG : CallPage::BOX;

GeneratedSource generated(const TAppelDLG& d, Target target) { return GenererSourceDLG(d, target); }
GeneratedSource generated(const TAppelBOX& b, Target target) { return GenererSourceBOX(b, target); }

const ButtonSet& setOf(const TAppelDLG& d) { return ButtonSetsDLG[d.Boutons]; }
const ButtonSet& setOf(const TAppelBOX& b) { return ButtonSetsBOX[b.Boutons]; }

// Reads source, which must hold the call of record on its page, in its form.
template <typename Record>
ReadCall requireReadAs(std::string_view source, const Record& record, const char* what) {
  const ReadResult again = readCall(source);
  ReadCall read = requireCall(again, source, what);
  checkSpans(read, source);
  require(read.page == pageOf<Record>, what, "read on the other page");
  require(recordOf<Record>(read) == record, what, difference(record, recordOf<Record>(read)));
  require(read.form == record.Sortie, what, "a form other than the record's Sortie");
  return read;
}

bool allOurs(const ReadCall& read) {
  for (const ReadBranch& branch : read.branches)
    if (!branch.ours) return false;
  return true;
}

// The call written again for another record: refused, or done, reading
// back to that record, the source around the statement kept. Only what is
// the user's is a reason to refuse: the generator's own source takes any
// form its set offers.
template <typename Record>
void checkRewriteAs(std::string_view source, const ReadCall& read, const Record& record,
                    bool generatedSource) {
  const auto rewritten = rewriteCall(source, read, record);
  if (const auto* refusal = std::get_if<ReadRefusal>(&rewritten)) {
    checkRefusal(*refusal, source);
    require(!generatedSource || !offersOutput(setOf(record).count, record.Sortie),
            "the generator's source refused another form its set offers",
            placedReason(*refusal) + "\nfor " + shown(record));
    return;
  }
  const std::string& text = std::get<std::string>(rewritten);
  const ReadCall again = requireReadAs(text, record, "a rewritten call that reads otherwise");
  const std::string_view before = source.substr(0, read.statement.begin);
  const std::string_view after = source.substr(read.statement.end);
  require(text.size() >= before.size() + after.size() && text.starts_with(before) &&
              text.ends_with(after),
          "a rewrite that changes the source around the statement");
  require(again.statement.begin == before.size(),
          "a rewritten statement read at another place than it was written");
}

template <typename Record, typename Other>
void checkCall(std::string_view source, const ReadCall& read, const Record& record,
               const Other& otherInitial) {
  require(recordOf<Other>(read) == otherInitial, "the other page's record not the initial one",
          difference(otherInitial, recordOf<Other>(read)));
  require(read.form == record.Sortie, "a form other than the record's Sortie");

  // What the generator writes for it, for each target, reads back the
  // same, alone and ours; the Delphi form is Windows-1252 whole.
  const std::string utf8(generated(record, Target::Delphi).text());
  std::string bytes;
  require(windows1252FromUtf8(utf8, bytes) && utf8FromWindows1252(bytes) == utf8,
          "a Delphi form that Windows-1252 does not hold");
  const std::string lazarus(generated(record, Target::Lazarus).text());
  requireReadAs(lazarus, record, "the Lazarus form that reads otherwise");
  const ReadCall fresh = requireReadAs(utf8, record, "generated source that reads otherwise");
  require(fresh.standalone && allOurs(fresh), "generated source not read as ours alone");
  const std::size_t branches = record.Sortie == soIf     ? 2
                               : record.Sortie == soCase ? std::size_t(setOf(record).count)
                                                         : 0;
  require(fresh.branches.size() == branches, "generated source read with other branches");

  // Written back unchanged: only the call's own text is replaced.
  const auto same = rewriteCall(source, read, record);
  if (const auto* refusal = std::get_if<ReadRefusal>(&same))
    broken("the call read refused unchanged", placedReason(*refusal));
  const std::string& text = std::get<std::string>(same);
  requireReadAs(text, record, "the call rewritten unchanged reads otherwise");
  const std::string_view before = source.substr(0, read.call.begin);
  const std::string_view after = source.substr(read.call.end);
  require(text.size() >= before.size() + after.size() && text.starts_with(before) &&
              text.ends_with(after),
          "an unchanged rewrite that changes more than the call");

  // In each other form, in the source and in the generated one, and on
  // the other page.
  for (const TSortie form : {soStandart, soIf, soCase}) {
    if (form == record.Sortie) continue;
    Record changed = record;
    changed.Sortie = form;
    checkRewriteAs(source, read, changed, false);
    checkRewriteAs(utf8, fresh, changed, true);
  }
  Other otherPage = otherInitial;
  otherPage.Sortie = record.Sortie;
  checkRewriteAs(source, read, otherPage, false);
  checkRewriteAs(utf8, fresh, otherPage, true);
}

// The call at a line of the source, as an editor's cursor asks for it: the
// one read there spans that line, and written back unchanged it changes
// nothing but its own text; where the whole source holds one call, that
// call from any of its lines.
void checkCallAtLine(std::string_view source, const ReadResult& whole) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < source.size(); ++i)
    if (source[i] == '\n' ||
        (source[i] == '\r' && (i + 1 == source.size() || source[i + 1] != '\n')))
      ++lines;
  const std::size_t line = 1 + (source.empty() ? 0 : std::uint8_t(source[0]) % lines);
  const std::size_t column = 1 + (source.empty() ? 0 : std::uint8_t(source.back()) % 64);
  const ReadResult result = readCallAt(source, line, column);
  if (const auto* refusal = std::get_if<ReadRefusal>(&result)) {
    checkRefusal(*refusal, source);
    return;
  }
  const ReadCall& read = std::get<ReadCall>(result);
  checkSpans(read, source);
  const LineSpan span = lineAt(source, line);
  require(read.statement.begin <= span.end && read.statement.end >= span.begin,
          "a call read at a line that its statement does not cover");
  const auto same = read.page == CallPage::DLG ? rewriteCall(source, read, read.dlg)
                                               : rewriteCall(source, read, read.box);
  if (const auto* text = std::get_if<std::string>(&same)) {
    require(text->starts_with(source.substr(0, read.call.begin)) &&
                text->ends_with(source.substr(read.call.end)),
            "a call at a line rewritten unchanged that changes more than the call");
  } else {
    broken("the call at a line refused unchanged", placedReason(std::get<ReadRefusal>(same)));
  }
  if (const auto* one = std::get_if<ReadCall>(&whole))
    require(one->call == read.call || !(one->call.begin <= span.end && one->call.end >= span.begin),
            "the one call of the source not the one read at its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxSourceBytes) return 0;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const ReadResult result = readCall(source);
  checkCallAtLine(source, result);
  if (const auto* refusal = std::get_if<ReadRefusal>(&result)) {
    checkRefusal(*refusal, source);
    return 0;
  }
  const ReadCall& read = std::get<ReadCall>(result);
  checkSpans(read, source);
  if (read.page == CallPage::DLG)
    checkCall(source, read, read.dlg, initialCallBOX());
  else
    checkCall(source, read, read.box, initialCallDLG());
  return 0;
}
