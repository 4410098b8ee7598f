// SPDX-License-Identifier: MIT
#include "Generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PascalTokens.h"

namespace {

// Results of a set's buttons, left to right.
using Results = std::array<std::string_view, 3>;

Results resultsOf(const ButtonSet& set, std::string_view ButtonNames::*result) {
  Results results;
  for (int i = 0; i < set.count; ++i)
    results[static_cast<std::size_t>(i)] =
        namesOf(set.buttons[static_cast<std::size_t>(i)]).*result;
  return results;
}

constexpr std::string_view IndentIf = "    ";
constexpr std::string_view IndentCase = "            ";
constexpr std::string_view IndentContinued = "  ";  // continuation lines of a long call

// Text is UTF-8; a byte that does not start a character stands for U+FFFD.
struct Character {
  char32_t code;
  std::size_t length;  // bytes taken from the text
};

Character characterAt(const char* p, const char* end) {
  const auto [c, length] =
      pascal::decodeAt(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
  if (length == 0) return {0xFFFD, 1};
  return {c, length};
}

// Whether the Delphi form writes the character at a byte from 0x80 up as
// a code: Windows-1252 has no byte for it, or the byte is not UTF-8.
bool coded(Character c) { return c.length == 1 || !pascal::byteOf(c.code).has_value(); }

// Whether the bytes at p are a character from U+00A0 to U+00FF, which
// Windows-1252 holds as Latin-1 does.
inline bool latin1(const char* p, const char* end) {
  const auto lead = static_cast<unsigned char>(p[0]);
  if (end - p < 2 || (lead != 0xC3 && lead != 0xC2)) return false;
  const auto next = static_cast<unsigned char>(p[1]);
  return (next & 0xC0) == 0x80 && (lead == 0xC3 || next >= 0xA0);
}

// Where a copy into a literal stopped, for both ends and the literal's
// limit: a character of several bytes takes one place of the literal, so
// `full` moves on by its other bytes, which are also those the line's
// length must not count.
struct Copied {
  const char* from;
  char* to;
  char* full;
};

// Copies the characters from p on into a literal whose content goes on at
// w, with apostrophes doubled, as far as the literal holds them (`full` is
// where it is full; an apostrophe takes two places); stops at a control
// character, at end, and, for the Delphi form, at a character that is
// written as a code. Messages are mostly plain text, so eight bytes are
// tested and copied at once where the processor stores words little-end
// first (bench_generator: a byte at a time is not within fifteen times a
// copy of the output), and a byte at a time near the end, past ASCII, or
// otherwise. In the eight-byte test a byte below 32 (or, after the xor,
// equal to the apostrophe) borrows from the byte above it in the
// subtraction, so only flags above the first true one can be false: the
// lowest flagged byte is the first special one, and its kind is exact; a
// byte from 0x80 up is flagged by its own high bit. The last bytes of the
// text, which begins at begin, are read in the word that ends at end,
// shifted so that zeros, which stop the copy, stand for what lies beyond.
Copied copyIntoLiteral(const char* p, const char* const begin, const char* const end, char* w,
                       char* full, const bool delphi) {
  for (;;) {
    if constexpr (std::endian::native == std::endian::little) {
      if (p < end && full - w >= 8 && end - begin >= 8) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = ones * 0x80;
        std::uint64_t word;
        if (end - p >= 8) {
          std::memcpy(&word, p, sizeof word);
        } else {
          std::memcpy(&word, end - 8, sizeof word);
          word >>= 8 * (8 - (end - p));
        }
        std::memcpy(w, &word, sizeof word);  // the bytes before the first special one are kept
        const std::uint64_t x = word ^ (ones * '\'');
        const std::uint64_t apostrophes = (x - ones) & ~x & highs;
        const std::uint64_t special =
            apostrophes | ((word - ones * 32) & ~word & highs) | (word & highs);
        if (!special) {
          p += 8;
          w += 8;
          continue;
        }
        const int before = std::countr_zero(special) / 8;
        p += before;
        w += before;
        const bool apostrophe = (special & (0 - special) & apostrophes) != 0;
        if (apostrophe) {
          if (full - w < 2) return {p, w, full};  // a full literal
          *w++ = '\'';
          *w++ = '\'';
          ++p;
          continue;
        }
        if (p == end || static_cast<unsigned char>(*p) < 0x80)
          return {p, w, full};  // a control, or the end
        // A letter of Latin-1 (U+00A0 to U+00FF, in Windows-1252 too), the
        // most common by far: its second byte may lie past the word copied.
        if (latin1(p, end)) {
          w[1] = p[1];
          p += 2;
          w += 2;
          ++full;
          continue;
        }
      }
    }
    if (p == end || w == full) return {p, w, full};
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      if (latin1(p, end)) {
        std::memcpy(w, p, 2);
        w += 2;
        p += 2;
        ++full;
        continue;
      }
      const Character character = characterAt(p, end);
      if (delphi && coded(character)) return {p, w, full};
      if (character.length == 1) {  // not UTF-8: the replacement character
        std::memcpy(w, "\xEF\xBF\xBD", 3);
        w += 3;
        full += 2;
      } else {
        std::memcpy(w, p, character.length);
        w += character.length;
        full += character.length - 1;
      }
      p += character.length;
    } else if (c >= 32 && c != '\'') {
      *w++ = *p++;
    } else {
      if (c != '\'' || full - w < 2) return {p, w, full};
      *w++ = '\'';
      *w++ = '\'';
      ++p;
    }
  }
}

// The written length of an atom that holds character codes, at most: it
// stays one piece of the line, well within MaxLineLength.
constexpr std::size_t MaxCodedAtom = 2 * MaxLiteralLength;

// The generated source, written in one buffer: the call expression first,
// then the lines of its output form. The expression is made of pieces that
// must stay on one line; a line may end after any piece but the last, and
// each piece but the last ends with '+'.
// Text arguments become Pascal string expressions: apostrophes doubled (else
// the text could close the literal and turn the rest into code), control
// characters written as #n outside the quotes (a line end inside a literal
// would not compile), literals cut at MaxLiteralLength characters.
// Ordinary text gives exactly 'line'+#13+'line'.
class Writer {
 public:
  // A call whose first line opens with the word given, with room for text
  // arguments of that many bytes and lines, so that a large message is
  // written without the buffer moving: ordinary text grows by its
  // apostrophes, a quote pair and "+#13+" a line, a cut every
  // MaxLiteralLength characters and a line break every MaxLineLength; the
  // output form adds at most a few hundred bytes. Other text makes the
  // buffer grow.
  Writer(std::string_view opening, std::size_t bytes, std::size_t lines, Target target)
      : delphi_(target == Target::Delphi), breaks_{opening.size(), opening.size()} {
    grow(bytes + bytes / 8 + 8 * lines + 1024);
    lineStarts_.reserve(bytes / (MaxLineLength - 64) + 24);
    lineStarts_.push_back(0);
    add(opening);
  }

  void add(std::string_view text) {
    std::memcpy(room(end_, text.size()), text.data(), text.size());
    end_ += text.size();
  }

  // A text argument; its first atom follows "(" or ", " directly.
  void addText(const std::vector<std::string>& lines) {
    if (lines.empty())
      addText(std::string_view());
    else
      addTextLines(lines.data(), lines.size());
  }

  // A one-line text argument.
  void addText(std::string_view line) { addTextLines(&line, 1); }

  // Ends the call with the words after it and its line. The breaks but the
  // last were made while writing; the last piece goes to a line of its own
  // if the words after it would not fit.
  void endCall(std::string_view after) {
    if (breaks_.pieces > 0 && breaks_.lineLength + (size() - breaks_.last) -
                                      (breaks_.extra - breaks_.extraAtLast) + after.size() >
                                  MaxLineLength)
      end_ = breakAt(breaks_.last, room(end_, BreakSize));
    add(after);
    endLine();
  }

  // A whole line after the call.
  void addLine(std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) add(part);
    endLine();
  }

  GeneratedSource finish() && { return {std::move(start_), std::move(lineStarts_), codes_}; }

 private:
  static constexpr std::size_t BreakSize = 1 + IndentContinued.size();  // '\n' and the indent

  void endLine() {
    *room(end_, 1) = '\n';
    ++end_;
    lineStarts_.push_back(size());
  }

  // Where the line may break, and how long it is up to there, in
  // characters: the bytes of a character past the first are counted apart.
  struct Breaks {
    std::size_t last;             // the last place the line may break
    std::size_t lineLength;       // the current line's length up to there
    std::size_t pieces = 0;       // pieces before that place
    int atoms = 0;                // atoms of the text argument being written
    std::size_t extra = 0;        // bytes written past each character's first
    std::size_t extraAtLast = 0;  // the same up to the last place
  };

  // Large messages pass through here. It writes through a local pointer
  // and keeps the breaks in a local copy, with room made once for each
  // literal or control character, so that the compiler can keep its state
  // in registers across the byte stores (a char store may alias any member).
  // An atom is a control character as #n, or quoted pieces with, in the
  // Delphi form, the codes of the characters between them glued on
  // ('Czy zapisa'#$0107' zmiany ?'): at most MaxLiteralLength places of
  // text, and MaxCodedAtom characters written once it holds a code.
  template <typename Line>
  void addTextLines(const Line* const lines, const std::size_t count) {
    Breaks breaks = breaks_;
    breaks.atoms = 0;
    char* w = end_;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) {
        w = startAtom(breaks, room(w, 4 + BreakSize));
        std::memcpy(w, "#13", 3);
        w += 3;
      }
      const std::string_view line(lines[i]);
      const char* p = line.data();
      const char* const end = p + line.size();
      if (p == end) {
        w = startAtom(breaks, room(w, 3 + BreakSize));
        *w++ = '\'';
        *w++ = '\'';
      }
      while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32) {
          w = startAtom(breaks, room(w, 4 + BreakSize));
          *w++ = '#';
          if (c >= 10) *w++ = static_cast<char>('0' + c / 10);
          *w++ = static_cast<char>('0' + c % 10);
          ++p;
          continue;
        }
        // Room for a line break, '+' and a full atom: a place takes at most
        // six bytes (a code), each quoted piece two more, with a word to
        // spare.
        w = startAtom(breaks, room(w, 8 * MaxLiteralLength + 16 + BreakSize));
        char* const atom = w;
        std::size_t places = 0;  // of MaxLiteralLength
        bool codes = false;
        while (p < end && places < MaxLiteralLength) {
          if (static_cast<unsigned char>(*p) < 32) break;
          if (delphi_ && static_cast<unsigned char>(*p) >= 0x80) {
            const Character character = characterAt(p, end);
            if (coded(character)) {
              const std::size_t units = character.code >= 0x10000 ? 2 : 1;
              if (places + units > MaxLiteralLength ||
                  static_cast<std::size_t>(w - atom) + 6 * units > MaxCodedAtom)
                break;
              const char32_t code = character.length == 1 ? 0xFFFD : character.code;
              if (units == 2) {
                w = writeCode(w, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                w = writeCode(w, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
              } else {
                w = writeCode(w, static_cast<char16_t>(code));
              }
              places += units;
              p += character.length;
              codes = codes_ = true;
              continue;
            }
          }
          // A quoted piece, as long as the atom holds: the places left and,
          // once the atom holds codes, the characters it may still write.
          std::size_t left = MaxLiteralLength - places;
          if (codes) {
            const std::size_t written = static_cast<std::size_t>(w - atom);
            if (written + 8 > MaxCodedAtom) break;
            left = std::min(left, MaxCodedAtom - written - 2);
          }
          *w++ = '\'';
          char* const content = w;
          const Copied copied = copyIntoLiteral(p, line.data(), end, w, w + left, delphi_);
          const auto extra = static_cast<std::size_t>(copied.full - (content + left));
          places += static_cast<std::size_t>(copied.to - content) - extra;
          breaks.extra += extra;
          p = copied.from;
          w = copied.to;
          if (w == content) {  // nothing fitted, not even an apostrophe: a new atom
            --w;
            break;
          }
          *w++ = '\'';
          if (copied.to == copied.full || (p < end && *p == '\'')) break;  // a full literal
        }
      }
    }
    end_ = w;
    breaks_ = breaks;
  }

  // #$XXXX, a UTF-16 unit in four upper-case hexadecimal digits.
  static char* writeCode(char* w, char16_t unit) {
    static constexpr char digits[] = "0123456789ABCDEF";
    *w++ = '#';
    *w++ = '$';
    for (int shift = 12; shift >= 0; shift -= 4) *w++ = digits[(unit >> shift) & 0xF];
    return w;
  }

  // Atoms are joined with '+', after which the line may be broken. Returns
  // where writing goes on, which a line break moves.
  char* startAtom(Breaks& breaks, char* w) {
    if (breaks.atoms++ > 0) {
      *w++ = '+';
      w = pieceEnds(breaks, w);
    }
    return w;
  }

  // The piece up to w, a new place to break the line, is complete: it goes
  // on the current line if it fits, else the line breaks before it.
  char* pieceEnds(Breaks& breaks, char* w) {
    std::size_t pieceEnd = static_cast<std::size_t>(w - start_.get());
    const std::size_t length = pieceEnd - breaks.last - (breaks.extra - breaks.extraAtLast);
    if (breaks.pieces++ > 0 && breaks.lineLength + length > MaxLineLength) {
      w = breakAt(breaks.last, w);
      pieceEnd += BreakSize;
      breaks.lineLength = IndentContinued.size();
    }
    breaks.lineLength += length;
    breaks.last = pieceEnd;
    breaks.extraAtLast = breaks.extra;
    return w;
  }

  // Ends the line at offset `place` by moving what follows it, up to w,
  // onto a new continuation line (one piece: a literal at most), with room
  // for that already made. Returns the new end of what is written.
  char* breakAt(std::size_t place, char* w) {
    char* const p = start_.get() + place;
    std::memmove(p + BreakSize, p, static_cast<std::size_t>(w - p));
    *p = '\n';
    std::memcpy(p + 1, IndentContinued.data(), IndentContinued.size());
    lineStarts_.push_back(place + 1);
    return w + BreakSize;
  }

  // Makes room for n more bytes at w, the end of what is written, and
  // returns where they go.
  char* room(char* w, std::size_t n) {
    if (static_cast<std::size_t>(limit_ - w) >= n) return w;
    end_ = w;
    grow(2 * size() + n);
    return end_;
  }

  void grow(std::size_t capacity) {
    std::unique_ptr<char[]> bigger(new char[capacity]);  // left uninitialised: written before read
    const std::size_t used = size();
    if (used > 0) std::memcpy(bigger.get(), start_.get(), used);
    start_ = std::move(bigger);
    end_ = start_.get() + used;
    limit_ = start_.get() + capacity;
  }

  std::size_t size() const { return static_cast<std::size_t>(end_ - start_.get()); }

  std::unique_ptr<char[]> start_;  // the source written so far, up to end_
  char* end_ = nullptr;
  char* limit_ = nullptr;
  std::vector<std::size_t> lineStarts_;  // where each line starts, and the end of the last
  bool delphi_;
  bool codes_ = false;  // a character was written as its code
  Breaks breaks_;
};

// The bytes and lines of a call's text arguments, to size its expression.
std::pair<std::size_t, std::size_t> textSize(const std::vector<std::string>& lines,
                                             std::size_t more = 0) {
  std::size_t bytes = more;
  for (const std::string& line : lines) bytes += line.size();
  return {bytes, lines.size() + 1};
}

void addBranch(Writer& source, std::string_view indent, std::string_view position, bool end) {
  source.addLine({indent, "{ici le code pour le bouton ", position, " enfonc\u00E9}"});
  source.addLine({indent, end ? "end;" : "end"});
}

// Ends the call, written after its opening word, and wraps it in the output
// form.
GeneratedSource wrap(Writer&& source, TSortie form, const Results& results, int count) {
  switch (OutputForms[form].form) {
    case soIf: {
      // Any set gets a valid if-form: the then-branch is its left button.
      source.endCall(" = " + std::string(results[0]) + " then begin");
      addBranch(source, IndentIf, "gauche", false);
      source.addLine({"else begin"});
      addBranch(source, IndentIf, "droit", true);
      break;
    }
    case soCase: {
      source.endCall(" of");
      source.addLine({});
      // One branch per button of the set, whatever its size.
      for (int i = 0; i < count; ++i) {
        const std::string_view position =
            i == 0 ? "gauche" : (i == count - 1 ? "droit" : "central");
        source.addLine({"     ", results[static_cast<std::size_t>(i)], " : begin"});
        addBranch(source, IndentCase, position, true);
        source.addLine({});
      }
      source.addLine({"     end;"});
      break;
    }
    case soStandart:
    default: {
      source.endCall(";");
      break;
    }
  }
  return std::move(source).finish();
}

}  // namespace

HelpContext helpContextOf(std::string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), pascal::digit))
    return HelpContext::NotDigits;
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant == std::string_view::npos) return HelpContext::Valid;
  const std::string_view number = digits.substr(significant);
  const bool within = number.size() < MaxHelpContext.size() ||
                      (number.size() == MaxHelpContext.size() && number <= MaxHelpContext);
  return within ? HelpContext::Valid : HelpContext::OutOfRange;
}

std::string helpContextValue(std::string_view context) {
  std::string digits;
  std::copy_if(context.begin(), context.end(), std::back_inserter(digits), pascal::digit);
  return helpContextOf(digits) == HelpContext::Valid ? digits : "0";
}

std::string buttonList(const ButtonSet& set, std::string_view separator) {
  std::string list;
  for (int i = 0; i < set.count; ++i) {
    if (i > 0) list += separator;
    list += namesOf(set.buttons[static_cast<std::size_t>(i)]).member;
  }
  return list;
}

GeneratedSource GenererSourceDLG(const TAppelDLG& record, Target target) {
  const ButtonSet& set = ButtonSetsDLG[record.Boutons];
  const auto [bytes, lines] = textSize(record.Lignes);
  Writer source(OutputForms[record.Sortie].opening, bytes, lines, target);
  source.add("MessageDlg(");
  source.addText(record.Lignes);
  source.add(", ");
  source.add(MessageTypesDLG[record.Style].constant);
  source.add(", [");
  source.add(buttonList(set));
  // An empty help context would leave ", )", which does not compile.
  source.add(record.Aide ? ", mbHelp], " + helpContextValue(record.Contexte) + ")"
                         : std::string("], 0)"));
  return wrap(std::move(source), record.Sortie, resultsOf(set, &ButtonNames::resultDLG), set.count);
}

GeneratedSource GenererSourceBOX(const TAppelBOX& record, Target target) {
  const ButtonSet& set = ButtonSetsBOX[record.Boutons];
  const auto [bytes, lines] = textSize(record.Lignes, record.Titre.size());
  Writer source(OutputForms[record.Sortie].opening, bytes, lines + 1, target);
  source.add("Application.MessageBox(");
  source.addText(record.Lignes);
  source.add(", ");
  source.addText(std::string_view(record.Titre));
  source.add(", ");
  source.add(set.constant);
  for (const std::string_view flag :
       {IconsBOX[record.Style].constant, defaultButton(record.Defaut).constant}) {
    if (flag.empty()) continue;  // no icon
    source.add(" or ");
    source.add(flag);
  }
  source.add(")");
  return wrap(std::move(source), record.Sortie, resultsOf(set, &ButtonNames::resultBOX), set.count);
}
