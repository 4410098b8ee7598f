// SPDX-License-Identifier: MIT
#include "Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Console.h"
#include "PascalTokens.h"

namespace {

// The entry of a model table whose command-line word (the member given) is
// the value, in any case; -1 if none is.
template <typename Table, typename Entry>
int indexOf(const Table& table, std::string_view Entry::*word, std::string_view value) {
  int index = 0;
  for (const Entry& entry : table) {
    if (pascal::sameWord(entry.*word, value)) return index;
    ++index;
  }
  return -1;
}

// The words of a table, as an error message lists them.
template <typename Table, typename Entry>
std::string list(const Table& table, std::string_view Entry::*word) {
  std::string text;
  for (const Entry& entry : table) {
    if (!text.empty()) text += ", ";
    text += entry.*word;
  }
  return text;
}

// A MessageDlg set as the call writes it: "[mbYes, mbNo]".
// Appended piece by piece: GCC 12 warns, wrongly, of an overlap in
// "[" + list at -O2.
std::string written(const ButtonSet& set) {
  std::string text = "[";
  text += buttonList(set);
  text += ']';
  return text;
}

// A set of buttons, one bit each by their order in Button.
unsigned bitsOf(const ButtonSet& set) {
  unsigned bits = 0;
  for (int i = 0; i < set.count; ++i)
    bits |= 1u << static_cast<unsigned>(set.buttons[static_cast<std::size_t>(i)]);
  return bits;
}

std::string quoted(std::string_view text) { return "« " + shownText(text) + " »"; }

std::string unknownValue(std::string_view option, std::string_view value,
                         std::string_view allowed) {
  return "valeur inconnue " + quoted(value) + " pour " + std::string(option) +
         " ; valeurs possibles : " + std::string(allowed);
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A MessageDlg set as written in the call, "[mbYes, mbNo]" or "mbyes,mbno";
// the order of its members does not matter, as in Pascal.
std::variant<int, UsageError> dlgButtons(std::string_view value) {
  std::string_view inside = trimmed(value);
  if (inside.size() >= 2 && inside.front() == '[' && inside.back() == ']')
    inside = inside.substr(1, inside.size() - 2);
  unsigned set = 0;
  bool wellFormed = !trimmed(inside).empty();
  while (wellFormed) {
    const std::size_t comma = inside.find(',');
    const std::string_view name = trimmed(inside.substr(0, comma));
    if (pascal::sameWord(name, "mbHelp"))
      return UsageError{
          "mbHelp ne se met pas dans --buttons : --help-context N ajoute le bouton Aide"};
    const int bit = indexOf(ButtonNamesTable, &ButtonNames::member, name);
    if (bit < 0)
      wellFormed = false;
    else
      set |= 1u << bit;
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  std::string sets;
  for (std::size_t i = 0; i < ButtonSetsDLG.size(); ++i) {
    if (wellFormed && bitsOf(ButtonSetsDLG.entries[i]) == set) return static_cast<int>(i);
    if (i) sets += ", ";
    sets += written(ButtonSetsDLG.entries[i]);
  }
  return UsageError{"ensemble de boutons inconnu " + quoted(value) +
                    " pour --buttons ; ensembles possibles : " + sets};
}

// A help context as the generator takes it, written without the zeros it
// may be typed with (a line has its limit).
std::variant<std::string, UsageError> helpContext(std::string_view value) {
  switch (helpContextOf(value)) {
    case HelpContext::Valid: return plainHelpContext(value);
    case HelpContext::NotDigits:
      return UsageError{"le contexte d'aide " + quoted(value) + " doit s'écrire en chiffres"};
    case HelpContext::OutOfRange: break;
  }
  return UsageError{"le contexte d'aide " + quoted(value) + " dépasse " +
                    std::string(MaxHelpContext)};
}

// The commands an option belongs to: Both is dlg and box; read takes only
// the options of all three (the other choices are the call's own).
enum class OptionOf { Dlg, Box, Both, All };

struct Option {
  std::string_view name;
  OptionOf command;
};

constexpr std::array<Option, 11> options{{
    {"--type", OptionOf::Dlg},
    {"--help-context", OptionOf::Dlg},
    {"--title", OptionOf::Box},
    {"--icon", OptionOf::Box},
    {"--default", OptionOf::Box},
    {"--buttons", OptionOf::Both},
    {"--form", OptionOf::All},
    {"--output", OptionOf::All},
    {"-o", OptionOf::All},
    {"--encoding", OptionOf::All},
    {"--target", OptionOf::All},
}};

// The words of --target, and the encoding each writes its source in: Delphi
// reads a unit without a byte-order mark in Windows-1252 (the generator
// writes what that lacks as #$XXXX), Lazarus reads UTF-8.
struct TargetWord {
  std::string_view word;
  Target target;
  Encoding encoding;
};

constexpr std::array<TargetWord, 2> targets{{
    {"delphi", Target::Delphi, Encoding::Windows1252},
    {"lazarus", Target::Lazarus, Encoding::Utf8},
}};

const TargetWord& wordOf(Target target) {
  return *std::find_if(targets.begin(), targets.end(),
                       [target](const TargetWord& t) { return t.target == target; });
}

// Every encoding a request may hold has its entry: entryOf finds it.
constexpr bool listed(Encoding encoding) {
  return std::any_of(Encodings.begin(), Encodings.end(),
                     [encoding](const EncodingName& e) { return e.encoding == encoding; });
}
static_assert(listed(StandardOutputEncoding) && listed(OutputFileEncoding));

// A target's encoding is listed, and gives that target back when --encoding
// alone names it.
constexpr bool targetsMatchEncodings() {
  for (const TargetWord& t : targets) {
    if (!listed(t.encoding)) return false;
    for (const EncodingName& e : Encodings)
      if (e.encoding == t.encoding && e.target != t.target) return false;
  }
  return true;
}
static_assert(targetsMatchEncodings());

// The encoding --encoding names, in any case, by its name or its alias.
const EncodingName* encodingNamed(std::string_view value) {
  for (const EncodingName& e : Encodings)
    if (pascal::sameWord(e.name, value) || pascal::sameWord(e.alias, value)) return &e;
  return nullptr;
}

std::string encodingName(Encoding encoding) { return std::string(entryOf(encoding).name); }

constexpr std::string_view commands = "dlg, box ou read";

// read's one option without a value.
constexpr std::string_view optionsFlag = "--options";

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {
    words_.reserve(args.size());
    for (const std::string& arg : args) words_.push_back(argumentText(arg));
  }

  std::variant<Request, UsageError> parse() {
    if (words_.empty()) return UsageError{"il manque la commande : " + std::string(commands)};
    const std::string& first = words_[0];
    if (first == "--help" || first == "-h") return helpOrVersion(Command::Help);
    if (first == "--version") return helpOrVersion(Command::Version);
    if (first == "dlg")
      request_.command = Command::Dlg;
    else if (first == "box")
      request_.command = Command::Box;
    else if (first == "read")
      request_.command = Command::Read;
    else if (first.starts_with("-"))
      return UsageError{"option inconnue " + quoted(first)};
    else
      return UsageError{"commande inconnue " + quoted(first) + " : " + std::string(commands)};

    bool optionsEnded = false;
    // Told once every word is read, so that --help anywhere still helps.
    std::optional<std::string> strayWord;
    for (next_ = 1; next_ < words_.size();) {
      const std::string& raw = args_[next_];
      const std::string& arg = words_[next_++];
      if (optionsEnded || arg.empty() || arg[0] != '-') {
        if (request_.command == Command::Read && !strayWord) strayWord = arg;
        request_.lines.push_back(arg);
        request_.linesGiven = true;
      } else if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        return helpOrVersion(Command::Help);
      } else if (arg == "--version") {
        return helpOrVersion(Command::Version);
      } else if (auto error = option(arg, raw)) {
        return *error;
      }
    }
    if (strayWord)
      return UsageError{
          "read lit l'appel sur l'entrée standard et ne prend pas de ligne de "
          "message : " +
          quoted(*strayWord)};
    if (auto error = checkDefaultButton()) return *error;
    if (request_.printOptions && request_.outputFile)
      return UsageError{
          "--options écrit la commande sur la sortie standard : -o ne s'y applique pas"};
    if (request_.printOptions && request_.encoding != Encoding::Utf8)
      return UsageError{"--options écrit la commande en UTF-8, pour le shell : --encoding " +
                        encodingName(request_.encoding) + " ne s'y applique pas"};
    if (request_.printOptions && targetGiven_)
      return UsageError{
          "--options écrit la commande en UTF-8, pour le shell : --target ne s'y applique pas"};
    if (auto error = settleTarget()) return *error;
    return request_;
  }

 private:
  Request helpOrVersion(Command command) {
    Request request;
    request.command = command;
    return request;
  }

  // One option and its value, as "--name value", "--name=value" or "-oFILE":
  // `arg` as text, `raw` as given, which a file name keeps.
  std::optional<UsageError> option(const std::string& arg, const std::string& raw) {
    std::string_view name = arg;
    std::optional<std::string> value;
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      name = std::string_view(arg).substr(0, equals);
      value = arg.substr(equals + 1);
    } else if (arg.starts_with("-o") && arg.size() > 2 && arg[1] != '-') {
      name = "-o";
      value = arg.substr(2);
    }
    const auto known = std::find_if(options.begin(), options.end(),
                                    [&](const Option& o) { return o.name == name; });
    if (value && (name == "--help" || name == "--version" || name == optionsFlag))
      return UsageError{"l'option " + std::string(name) + " ne prend pas de valeur"};
    const Command command = request_.command;
    if (name == optionsFlag) {
      if (command != Command::Read)
        return UsageError{"l'option " + std::string(name) + " ne s'applique qu'à read"};
      request_.printOptions = true;
      return std::nullopt;
    }
    if (known == options.end()) return UsageError{"option inconnue " + quoted(name)};
    if (command == Command::Read && known->command != OptionOf::All)
      return UsageError{"l'option " + std::string(name) +
                        " ne s'applique pas à read, qui reprend les choix de l'appel lu"};
    const bool dlg = command == Command::Dlg;
    if (known->command == (dlg ? OptionOf::Box : OptionOf::Dlg))
      return UsageError{"l'option " + std::string(name) + " ne s'applique qu'à " +
                        (dlg ? "box" : "dlg")};
    const bool fileName = name == "-o" || name == "--output";
    if (!value) {
      if (next_ == words_.size())
        return UsageError{"l'option " + std::string(name) + " demande une valeur"};
      value = fileName ? args_[next_] : words_[next_];
      ++next_;
    } else if (fileName) {
      // After the same prefix in both ("-o", "--output="): ASCII, which
      // every encoding of a locale keeps.
      value = raw.substr(arg.size() - value->size());
    }
    if (command == Command::Read) return readOption(name, *value);
    return dlg ? dlgOption(name, *value) : boxOption(name, *value);
  }

  std::optional<UsageError> readOption(std::string_view name, const std::string& value) {
    if (name != "--form") return optionOfBoth(name, value);
    TSortie asked = soStandart;
    if (auto error = form(name, value, asked)) return error;
    request_.readForm = asked;
    return std::nullopt;
  }

  std::optional<UsageError> dlgOption(std::string_view name, const std::string& value) {
    TAppelDLG& call = request_.dlg;
    if (name == "--type") {
      call.Style = indexOf(MessageTypesDLG, &MessageType::argument, value);
      if (call.Style < 0)
        return UsageError{unknownValue(name, value, list(MessageTypesDLG, &MessageType::argument))};
    } else if (name == "--buttons") {
      auto set = dlgButtons(value);
      if (auto* error = std::get_if<UsageError>(&set)) return *error;
      call.Boutons = std::get<int>(set);
    } else if (name == "--help-context") {
      auto context = helpContext(value);
      if (auto* error = std::get_if<UsageError>(&context)) return *error;
      call.Aide = true;
      call.Contexte = std::get<std::string>(context);
    } else if (name == "--form") {
      return form(name, value, call.Sortie);
    } else {
      return optionOfBoth(name, value);
    }
    return std::nullopt;
  }

  std::optional<UsageError> boxOption(std::string_view name, const std::string& value) {
    TAppelBOX& call = request_.box;
    if (name == "--title") {
      request_.title = value;
    } else if (name == "--icon") {
      call.Style = indexOf(IconsBOX, &MessageType::argument, value);
      if (call.Style < 0)
        return UsageError{unknownValue(name, value, list(IconsBOX, &MessageType::argument))};
    } else if (name == "--buttons") {
      call.Boutons = indexOf(ButtonSetsBOX, &ButtonSet::constant, value);
      if (call.Boutons < 0)
        return UsageError{unknownValue(name, value, list(ButtonSetsBOX, &ButtonSet::constant))};
    } else if (name == "--default") {
      const int index = indexOf(DefaultButtons, &DefaultButton::argument, value);
      if (index < 0)
        return UsageError{
            unknownValue(name, value, list(DefaultButtons, &DefaultButton::argument))};
      call.Defaut = index + 1;
    } else if (name == "--form") {
      return form(name, value, call.Sortie);
    } else {
      return optionOfBoth(name, value);
    }
    return std::nullopt;
  }

  static std::optional<UsageError> form(std::string_view name, std::string_view value,
                                        TSortie& form) {
    // The bare call's word as the window spells it, or as English does.
    constexpr std::string_view bareAlias = "standard";
    const int index = pascal::sameWord(value, bareAlias)
                          ? static_cast<int>(soStandart)
                          : indexOf(OutputForms, &OutputForm::argument, value);
    if (index < 0) {
      std::string forms = list(OutputForms, &OutputForm::argument);
      const std::string_view bare = OutputForms[soStandart].argument;
      forms.insert(forms.find(bare) + bare.size(), " (ou " + std::string(bareAlias) + ")");
      return UsageError{unknownValue(name, value, forms)};
    }
    form = OutputForms[index].form;
    return std::nullopt;
  }

  std::optional<UsageError> optionOfBoth(std::string_view name, const std::string& value) {
    if (name == "--encoding") {
      const EncodingName* named = encodingNamed(value);
      if (!named)
        return UsageError{unknownValue(name, value, list(Encodings, &EncodingName::name))};
      request_.encoding = named->encoding;
      encodingGiven_ = true;
    } else if (name == "--target") {
      const auto found = std::find_if(targets.begin(), targets.end(), [&](const TargetWord& t) {
        return pascal::sameWord(t.word, value);
      });
      if (found == targets.end()) return UsageError{unknownValue(name, value, "delphi, lazarus")};
      request_.target = found->target;
      targetGiven_ = true;
    } else {  // -o, --output
      if (value.empty())
        return UsageError{"le nom de fichier de " + std::string(name) + " est vide"};
      request_.outputFile = value;
    }
    return std::nullopt;
  }

  // The form and the encoding, from whichever of them was given. Once every
  // option is read: -o may come after --encoding.
  std::optional<UsageError> settleTarget() {
    if (targetGiven_) {
      const TargetWord& target = wordOf(request_.target);
      if (encodingGiven_ && request_.encoding != target.encoding)
        return UsageError{"--target " + std::string(target.word) + " écrit le source en " +
                          encodingName(target.encoding) + " : --encoding " +
                          encodingName(request_.encoding) + " le contredit"};
      request_.encoding = target.encoding;
      return std::nullopt;
    }
    if (!encodingGiven_)
      request_.encoding = request_.outputFile ? OutputFileEncoding : StandardOutputEncoding;
    request_.target = entryOf(request_.encoding).target;
    return std::nullopt;
  }

  // Checked once every option is read: --default may come before --buttons.
  std::optional<UsageError> checkDefaultButton() const {
    if (request_.command != Command::Box) return std::nullopt;
    const TAppelBOX& call = request_.box;
    const int size = ButtonSetsBOX[call.Boutons].count;
    if (offersDefault(size, call.Defaut)) return std::nullopt;
    const std::string has =
        size == 1 ? "n'a qu'un bouton" : "n'a que " + std::to_string(size) + " boutons";
    return UsageError{"le bouton par défaut " + std::to_string(call.Defaut) + " n'existe pas : " +
                      std::string(ButtonSetsBOX[call.Boutons].constant) + " " + has};
  }

  const std::vector<std::string>& args_;  // as given
  std::vector<std::string> words_;        // as text, UTF-8
  std::size_t next_ = 0;
  Request request_;
  bool encodingGiven_ = false;
  bool targetGiven_ = false;
};

}  // namespace

std::string plainHelpContext(std::string_view digits) {
  const std::size_t significant = digits.find_first_not_of('0');
  return std::string(
      digits.substr(significant == std::string_view::npos ? digits.size() - 1 : significant));
}

const EncodingName& entryOf(Encoding encoding) {
  return *std::find_if(Encodings.begin(), Encodings.end(),
                       [encoding](const EncodingName& e) { return e.encoding == encoding; });
}

std::string shownText(std::string_view bytes) { return pascal::visibleText(bytes); }

std::variant<Request, UsageError> parseArguments(const std::vector<std::string>& args) {
  return Parser(args).parse();
}
