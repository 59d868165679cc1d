#include "cli/calc_request.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "cli/number_text.h"
#include "cli/text_ref.h"
#include "cli/value_sets.h"
#include "core/base/utf8.h"
#include "core/networks/tolerances.h"
#include "core/values/resistor_combinations.h"

namespace cli {

namespace {

using worksheets::Worksheet;

constexpr double NoLimit = std::numeric_limits<double>::max();

using worksheets::NetworkInfo;
using worksheets::NetworkOption;

// A request word and what it asks for: a network of the table, or rcalc.
struct NetworkEntry {
  std::string_view word;
  const NetworkInfo* row;  // nullptr for rcalc
  worksheets::List<NetworkOption> options;
};

// In the order of the usage text: the networks by their calcPosition, then rcalc.
constexpr std::array<NetworkEntry, worksheets::NetworkCount + 1> Networks = [] {
  std::array<NetworkEntry, worksheets::NetworkCount + 1> entries{};
  for (const NetworkInfo& row : worksheets::Networks)
    entries[static_cast<std::size_t>(row.calc.position)] = {row.calc.name, &row, row.calc.options};
  entries.back() = {"rcalc", nullptr, {}};
  return entries;
}();

// The options that pick a network among those of its word, each once, and
// whether it is a switch (--high) or takes a word (--first shunt).
struct ChoiceWord {
  std::string_view option;
  bool isSwitch = false;
};
constexpr std::size_t ChoiceRoom = 4;
constexpr std::array<ChoiceWord, ChoiceRoom> ChoiceWords = [] {
  std::array<ChoiceWord, ChoiceRoom> words{};
  std::size_t count = 0;
  for (const NetworkInfo& row : worksheets::Networks) {
    const worksheets::CalcChoice& c = row.calc.choice;
    if (c.option.empty()) continue;
    std::size_t k = 0;
    while (k < count && words[k].option != c.option) ++k;
    if (k == count) words[count++] = {c.option, c.value.empty()};
  }
  return words;
}();
static_assert(ChoiceWords.back().option.empty(), "ChoiceWords has room for every choice option");

// The choice options by a hash of their length and first letter, which tells
// them apart: most words are told from them without a comparison.
constexpr std::size_t ChoiceSlots = 16;
constexpr std::size_t ChoiceSlotOf(std::string_view word) {
  return (word.size() + static_cast<unsigned char>(word[2])) % ChoiceSlots;
}
struct ChoiceTable {
  std::array<int, ChoiceSlots> slots{};
  bool apart = true;  // no two choice options share a slot
};
constexpr ChoiceTable ChoiceSlotTable = [] {
  ChoiceTable table;
  for (int& slot : table.slots) slot = -1;
  for (std::size_t k = 0; k < ChoiceWords.size() && !ChoiceWords[k].option.empty(); ++k) {
    int& slot = table.slots[ChoiceSlotOf(ChoiceWords[k].option)];
    table.apart = table.apart && slot < 0;
    slot = static_cast<int>(k);
  }
  return table;
}();
static_assert(ChoiceSlotTable.apart, "ChoiceSlotOf tells every choice option apart");

// The choice option of that word; nullptr for any other word.
const ChoiceWord* FindChoice(std::string_view name) {
  if (name.size() < 3) return nullptr;
  const int k = ChoiceSlotTable.slots[ChoiceSlotOf(name)];
  return k >= 0 && ChoiceWords[static_cast<std::size_t>(k)].option == name
             ? &ChoiceWords[static_cast<std::size_t>(k)]
             : nullptr;
}

// Options that take no value, those that pick a network too (choice: the
// word's choice option, found once by the caller).
bool IsSwitch(std::string_view name, const ChoiceWord* choice) {
  if (choice != nullptr) return choice->isSwitch;
  return name == "--json" || name == "--spread" || name == "--pairs" || name == "--search" ||
         name == "--netlist";
}

// Options whose value is a word, read apart from the numbers.
bool IsTextOption(std::string_view name, const ChoiceWord* choice) {
  if (choice != nullptr) return !choice->isSwitch;
  return name == "--tolerance" || name == "--series" || name == "--stock" || name == "--within" ||
         name == "--top" || name == "--parts";
}

// Divider search limits.
constexpr double MostWithinPct = 100;
constexpr int MostTop = 50;

// Request words are compared in ASCII, whatever the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The word as the answers name the network: in lower case.
void SetLowerWord(std::string& out, std::string_view word) {
  out.assign(word);
  for (char& c : out) c = Lower(c);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Whether the entry's word is that of an entry before it: a network picked
// among those of its word by an option, which the lists name once.
bool RepeatsWord(std::size_t i) {
  for (std::size_t k = 0; k < i; ++k)
    if (Networks[k].word == Networks[i].word) return true;
  return false;
}

// "pi, t, o, h, min, rdiv, vdiv" and the last word after `last`.
std::string NetworkWords(const char* last) {
  std::string text, word;
  for (std::size_t i = 0; i < Networks.size(); ++i) {
    if (RepeatsWord(i)) continue;
    if (!text.empty()) text += i + 1 == Networks.size() ? last : ", ";
    SetLowerWord(word, Networks[i].word);
    text += word;
  }
  return text;
}

// "a, b, c or d" of the texts of a table's entries (or another last joiner).
template <typename Table, typename TextOf>
std::string Listed(const Table& table, TextOf textOf, const char* last = " or ") {
  std::string text;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) text += i + 1 == table.size() ? last : ", ";
    text += textOf(table[i]);
  }
  return text;
}

// Exact, then the narrowest tolerance first: the menu's order turned round.
std::string ToleranceWords() {
  std::array<std::string_view, worksheets::Tolerances.size()> texts;
  texts[0] = worksheets::Tolerances[0].text;
  for (std::size_t i = 1; i < texts.size(); ++i)
    texts[i] = worksheets::Tolerances[texts.size() - i].text;
  return Listed(texts, [](std::string_view text) { return text; });
}

std::string SeriesWords() {
  return Listed(values::SeriesNames, [](std::string_view name) { return name; });
}

// A word of the user's in a message that must stay on one line, short and
// UTF-8 whatever the word holds: its first WordShownMax characters, never cut
// inside one, each control code and each byte of no UTF-8 character shown as
// "?"; `whole` false when the word goes on.
struct WordStart {
  std::string shown;
  bool whole = true;
};

WordStart StartOf(std::string_view text) {
  constexpr std::size_t WordShownMax = 64;
  WordStart start;
  std::size_t i = 0;
  for (std::size_t characters = 0; i < text.size() && characters < WordShownMax; ++characters) {
    const auto code = static_cast<unsigned char>(text[i]);
    const std::size_t length = code < 0x80 ? 1 : base::Utf8Length(text, i);
    if (length == 0 || code < 32 || code == 127) {
      start.shown.push_back('?');
      ++i;
    } else {
      start.shown.append(text.substr(i, length));
      i += length;
    }
  }
  start.whole = i == text.size();
  return start;
}

// The word in quotes; a longer one as its start, "..." and its length in bytes.
std::string Quoted(std::string_view text) {
  const WordStart start = StartOf(text);
  if (start.whole) return "'" + start.shown + "'";
  return "'" + start.shown + "...' (" + std::to_string(text.size()) + " bytes)";
}

// A number as the user wrote it, in a message where it stands unquoted.
std::string Unquoted(std::string_view text) {
  const WordStart start = StartOf(text);
  if (start.whole) return start.shown;
  return start.shown + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The words of Networks in lower case, as answers name them, made once.
const std::array<std::string, Networks.size()>& LowerWords() {
  static const auto words = [] {
    std::array<std::string, Networks.size()> lower;
    for (std::size_t i = 0; i < Networks.size(); ++i) SetLowerWord(lower[i], Networks[i].word);
    return lower;
  }();
  return words;
}

const std::string& LowerWordOf(const NetworkEntry& entry) {
  return LowerWords()[static_cast<std::size_t>(&entry - Networks.data())];
}

const NetworkEntry* FindNetwork(std::string_view word) {
  const auto& lower = LowerWords();
  for (std::size_t i = 0; i < Networks.size(); ++i)
    if (SameLetters(lower[i], word)) return &Networks[i];
  return nullptr;
}

// Every network's option words once, for telling an option word from none,
// and by network and word the network's option of that word (-1 for none).
constexpr std::size_t AllOptionsRoom = 16;
struct OptionWords {
  std::array<std::string_view, AllOptionsRoom> names{};
  std::array<std::array<int, AllOptionsRoom>, Networks.size()> inNetwork{};
};
constexpr OptionWords AllOptionWords = [] {
  OptionWords words;
  std::size_t count = 0;
  for (std::size_t n = 0; n < Networks.size(); ++n) {
    for (int& option : words.inNetwork[n]) option = -1;
    for (std::size_t i = 0; i < Networks[n].options.size(); ++i) {
      std::size_t k = 0;
      while (k < count && words.names[k] != Networks[n].options[i].option) ++k;
      if (k == count) words.names[count++] = Networks[n].options[i].option;
      words.inNetwork[n][k] = static_cast<int>(i);
    }
  }
  return words;
}();
constexpr const auto& AllNumberOptions = AllOptionWords.names;
static_assert(AllNumberOptions.back().empty(), "AllNumberOptions has room for every option");

// Option words by a hash of their length and two letters, which tells the
// words of AllNumberOptions apart: one comparison finds a word.
constexpr std::size_t WordSlots = 64;
constexpr std::size_t SlotOf(std::string_view word) {
  return (word.size() * 2 + static_cast<unsigned char>(word[2]) * 3 +
          static_cast<unsigned char>(word.back())) %
         WordSlots;
}
struct WordTable {
  std::array<int, WordSlots> slots{};
  bool apart = true;  // no two words share a slot
};
constexpr WordTable NumberOptionSlots = [] {
  WordTable table;
  for (int& slot : table.slots) slot = -1;
  for (std::size_t k = 0; k < AllNumberOptions.size() && !AllNumberOptions[k].empty(); ++k) {
    int& slot = table.slots[SlotOf(AllNumberOptions[k])];
    table.apart = table.apart && slot < 0;
    slot = static_cast<int>(k);
  }
  return table;
}();
static_assert(NumberOptionSlots.apart, "SlotOf tells every option word apart");

// Where name stands in AllNumberOptions; -1 for a word that is none of them.
int NumberOptionIndex(std::string_view name) {
  if (name.size() < 3) return -1;
  const int k = NumberOptionSlots.slots[SlotOf(name)];
  return k >= 0 && AllNumberOptions[static_cast<std::size_t>(k)] == name ? k : -1;
}

// The network's option of the word at index in AllNumberOptions; nullptr for none.
const NetworkOption* FindOption(const NetworkEntry& network, int index) {
  const int option =
      index < 0 ? -1
                : AllOptionWords.inNetwork[static_cast<std::size_t>(&network - Networks.data())]
                                          [static_cast<std::size_t>(index)];
  return option < 0 ? nullptr : &network.options[static_cast<std::size_t>(option)];
}

// The range an option takes: its input's, or 0 and up for --power.
struct Range {
  double min = 0;
  double max = NoLimit;
  bool whole = false;
};

constexpr Range RangeOf(const NetworkOption& option) {
  if (option.input == nullptr) return {};
  const worksheets::InputInfo& input = worksheets::InputOf(option.input);
  return {input.minimum, input.maximum, input.whole};
}

// The canonical text of a tolerance; "exact" in any letter case is taken too.
const worksheets::ToleranceEntry* ToleranceOf(std::string_view text) {
  if (SameLetters(text, worksheets::Tolerances[0].text)) return &worksheets::Tolerances[0];
  return worksheets::FindTolerance(text);
}

void Fail(std::string& error, std::string message) {
  error = std::move(message);
}

bool StartsOption(std::string_view word) {
  return word.size() >= 2 && word[0] == '-' && word[1] == '-';
}

// The option at words[i], which starts with "--": its name, its value after
// "=" or in the next word, and where the next option starts. A value never
// starts with "--": such a word is the next option, the value forgotten.
struct OptionAt {
  std::string_view name;
  const ChoiceWord* choice = nullptr;  // where the option picks a network
  bool hasValue = false;
  std::string_view value;  // the tail of its word
  std::size_t next = 0;
};

OptionAt ReadOption(const std::vector<std::string_view>& words, std::size_t i) {
  const std::string_view word = words[i];
  OptionAt option;
  option.next = i + 1;
  // Options are short: a plain loop beats a call into the library.
  std::size_t equals = 0;
  while (equals < word.size() && word[equals] != '=') ++equals;
  if (equals < word.size()) {
    option.name = word.substr(0, equals);
    option.choice = FindChoice(option.name);
    option.value = word.substr(equals + 1);
    option.hasValue = true;
  } else {
    option.name = word;
    option.choice = FindChoice(option.name);
    if (!IsSwitch(option.name, option.choice) && i + 1 < words.size() &&
        !StartsOption(words[i + 1])) {
      option.value = words[i + 1];
      option.hasValue = true;
      option.next = i + 2;
    }
  }
  return option;
}

// The digits of a plain decimal ("-12.5", "600") as a whole number and the
// count of its decimals; false for any other text, or more digits than a
// double holds exactly.
bool ReadPlainDecimal(std::string_view text, std::uint64_t& whole, int& decimals, bool& negative) {
  std::size_t i = 0;
  negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  whole = 0;
  decimals = 0;
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      if (whole != 0) ++digits;
      if (point) ++decimals;
    } else {
      return false;
    }
  }
  return (digits > 0 || whole == 0) && digits <= 15 && decimals <= 22 &&
         text.size() > (negative ? 1u : 0u) + (point ? 1u : 0u);
}

// A plain decimal of up to 15 digits and 22 decimals is a whole number and a
// power of ten that are both exact doubles, so that one division is the
// correctly rounded reading. Other decimals go through from_chars, which reads
// them as strtod does at a fraction of its cost; strtod takes the rest (a "+",
// hexadecimal, out of range) from a copy that ends in the NUL it reads up to.
std::optional<double> ReadNumber(std::string_view text) {
  std::uint64_t whole = 0;
  int decimals = 0;
  bool negative = false;
  if (ReadPlainDecimal(text, whole, decimals, negative)) {
    const double magnitude =
        static_cast<double>(whole) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    return negative ? -magnitude : magnitude;
  }
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  double value = 0;
  const char* last = text.data() + text.size();
  const std::from_chars_result quick = std::from_chars(text.data(), last, value);
  if (quick.ec != std::errc() || quick.ptr != last) {
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// One number option once the network is known; false when it fails.
bool SetNumber(int index, std::string_view name, std::string_view text, const NetworkEntry& network,
               CalcRequest& request, std::string& error) {
  const NetworkOption* number = FindOption(network, index);
  if (number == nullptr) {
    Fail(error, std::string(name) + " does not apply to " + request.network);
    return false;
  }
  const std::optional<double> value = ReadNumber(text);
  if (!value) {
    Fail(error, std::string(name) + " takes a number, not " + Quoted(text));
    return false;
  }
  const Range range = RangeOf(*number);
  if (*value < range.min || *value > range.max) {
    const std::string words =
        range.max == NoLimit ? "below " + NumberText(range.min)
                             : "outside " + NumberText(range.min) + " to " + NumberText(range.max);
    Fail(error, std::string(name) + " " + Unquoted(text) + " is " + words);
    return false;
  }
  if (range.whole && *value != std::floor(*value)) {
    Fail(error, std::string(name) + " takes a whole number, not " + Quoted(text));
    return false;
  }
  if (number->input != nullptr) {
    request.inputs.*(number->input) = *value;
  } else {
    request.powerWatts = *value;
  }
  return true;
}

// The number options of words in the order given, read again from the words.
void ReadNumbers(const std::vector<std::string_view>& words, const NetworkEntry& network,
                 CalcRequest& request, std::string& error) {
  for (std::size_t i = 0; i < words.size();) {
    if (!StartsOption(words[i])) {
      ++i;
      continue;
    }
    const OptionAt option = ReadOption(words, i);
    i = option.next;
    if (IsSwitch(option.name, option.choice) || IsTextOption(option.name, option.choice)) continue;
    if (!SetNumber(NumberOptionIndex(option.name), option.name, option.value, network, request,
                   error))
      return;
  }
}

// How many number options the first reading of the words keeps for when the
// network is known; a request with more has them read again.
constexpr std::size_t KeptNumbers = 8;

// A number option so kept.
struct KeptNumber {
  int index;  // in AllNumberOptions
  TextRef name, value;
};

// The option of the words that picks a network among those of its word.
struct Choice {
  std::string_view option, value;
};

// Takes a choice option; two different ones exclude each other, and of one
// given twice the later counts.
bool TakeChoice(Choice& choice, std::string_view option, std::string_view value,
                std::string& error) {
  if (!choice.option.empty() && choice.option != option) {
    Fail(error, std::string(choice.option) + " and " + std::string(option) + " exclude each other");
    return false;
  }
  choice = {option, value};
  return true;
}

// The entry of the network of network's word that the choice picks; nullptr
// with the error where it picks none.
const NetworkEntry* ChosenNetwork(const NetworkEntry& network, const Choice& choice,
                                  const CalcRequest& request, std::string& error) {
  std::string values;
  const NetworkEntry* chosen = nullptr;
  for (const NetworkEntry& entry : Networks) {
    if (entry.row == nullptr || entry.word != network.word) continue;
    const worksheets::CalcChoice& c = entry.row->calc.choice;
    if (c.option != choice.option) continue;
    if (c.value.empty() || SameLetters(c.value, choice.value)) chosen = &entry;
    if (!values.empty()) values += " or ";
    values += c.value;
  }
  if (chosen == nullptr)
    Fail(error,
         values.empty()
             ? std::string(choice.option) + " does not apply to " + request.network
             : std::string(choice.option) + " takes " + values + ", not " + Quoted(choice.value));
  return chosen;
}

}  // namespace

void ParseRequest(const std::vector<std::string_view>& words, const CalcRequest& base,
                  CalcRequest& request, std::string& error) {
  error.clear();
  request.network.clear();
  request.kind = RequestKind::Network;
  request.networkKind = worksheets::NetworkKind::Pi;
  // Only the inputs: the results and texts of request.inputs are never read.
  static const worksheets::Worksheet StartValues;
  worksheets::CopyInputs(request.inputs, StartValues);
  request.powerWatts.reset();
  request.value.clear();
  static const CalcRequest Defaults;
  request.spread = request.pairs = request.search = request.netlist = false;
  request.parts = 0;
  request.words.clear();
  request.series.clear();
  request.stock.clear();
  request.stockValues.reset();
  request.withinPct = Defaults.withinPct;
  request.top = Defaults.top;
  bool withinGiven = false, topGiven = false;
  request.json = base.json;
  request.toleranceText = base.toleranceText;
  request.toleranceClass = base.toleranceClass;
  request.help = request.version = request.fromStdin = false;
  for (const std::string_view word : words) {
    if (word == "--help") request.help = true;
    if (word == "--version") request.version = true;
  }
  if (request.help || request.version) return;

  // The first three words that are no options: the network, rcalc's value,
  // and one too many.
  std::array<std::string_view, 3> positionals{};
  std::size_t positionalCount = 0;
  std::array<KeptNumber, KeptNumbers> numbers;
  std::size_t numberCount = 0;
  Choice choice;
  for (std::size_t i = 0; i < words.size();) {
    const std::string_view word = words[i];
    if (word == "-") {
      request.fromStdin = true;
      ++i;
      continue;
    }
    if (!StartsOption(word)) {
      if (positionalCount < positionals.size()) positionals[positionalCount] = word;
      ++positionalCount;
      ++i;
      continue;
    }
    const OptionAt option = ReadOption(words, i);
    i = option.next;
    if (IsSwitch(option.name, option.choice)) {
      if (option.hasValue) return Fail(error, std::string(option.name) + " takes no value");
      if (option.choice != nullptr) {
        if (!TakeChoice(choice, option.name, {}, error)) return;
        continue;
      }
      (option.name == "--json"      ? request.json
       : option.name == "--spread"  ? request.spread
       : option.name == "--search"  ? request.search
       : option.name == "--netlist" ? request.netlist
                                    : request.pairs) = true;
      continue;
    }
    const std::string_view name = option.name;
    const int numberIndex = NumberOptionIndex(name);
    if (!IsTextOption(name, option.choice) && numberIndex < 0)
      return Fail(error, "unknown option " + Quoted(name));
    if (!option.hasValue) return Fail(error, std::string(name) + " needs a value");
    if (name == "--tolerance") {
      const worksheets::ToleranceEntry* tolerance = ToleranceOf(option.value);
      if (tolerance == nullptr)
        return Fail(error,
                    "--tolerance takes " + ToleranceWords() + ", not " + Quoted(option.value));
      request.toleranceText = tolerance->text;
      request.toleranceClass = tolerance->toleranceClass;
      continue;
    }
    if (name == "--series") {
      request.series.assign(option.value);
      for (char& c : request.series) c = c == 'e' ? 'E' : c;
      if (values::SeriesValues(request.series).empty())
        return Fail(error, "--series takes " + SeriesWords() + ", not " + Quoted(option.value));
      continue;
    }
    if (name == "--stock") {
      request.stock.assign(option.value);
      auto stock = std::make_shared<std::vector<double>>();
      if (!ReadStockFile(request.stock, *stock, error)) return;
      request.stockValues = std::move(stock);
      continue;
    }
    if (name == "--parts") {
      constexpr std::array<std::string_view, 3> PartsWords = {"single", "pairs", "triples"};
      request.parts = 0;
      for (std::size_t k = 0; k < PartsWords.size(); ++k)
        if (SameLetters(option.value, PartsWords[k])) request.parts = static_cast<int>(k) + 1;
      if (request.parts == 0)
        return Fail(error, "--parts takes single, pairs or triples, not " + Quoted(option.value));
      continue;
    }
    if (name == "--within") {
      const std::optional<double> pct = ReadNumber(option.value);
      if (!pct || !(*pct > 0 && *pct <= MostWithinPct))
        return Fail(error, "--within takes a percentage above 0 and up to 100, not " +
                               Quoted(option.value));
      request.withinPct = *pct;
      withinGiven = true;
      continue;
    }
    if (name == "--top") {
      const std::optional<double> top = ReadNumber(option.value);
      if (!top || *top != std::floor(*top) || *top < 1 || *top > MostTop)
        return Fail(error, "--top takes a whole number from 1 to 50, not " + Quoted(option.value));
      request.top = static_cast<int>(*top);
      topGiven = true;
      continue;
    }
    if (option.choice != nullptr) {
      if (!TakeChoice(choice, name, option.value, error)) return;
      continue;
    }
    if (numberCount < numbers.size())
      numbers[numberCount] = {numberIndex, option.name, option.value};
    ++numberCount;
  }

  if (request.fromStdin) {
    if (positionalCount > 0 || numberCount > 0 || request.spread || request.pairs ||
        !request.series.empty() || !choice.option.empty() || !request.stock.empty() ||
        request.search || withinGiven || topGiven || request.parts != 0 || request.netlist)
      Fail(error, "- reads the requests from standard input and takes only --json and --tolerance");
    return;
  }
  if (positionalCount == 0)
    return Fail(error, "no network given; use " + NetworkWords(", ") + " or -");
  const NetworkEntry* network = FindNetwork(positionals[0]);
  if (network == nullptr) {
    // A word too long to quote whole is no misspelt network: the list of
    // networks would only lengthen the error past a line's worth.
    if (!StartOf(positionals[0]).whole)
      return Fail(error, "unknown network " + Quoted(positionals[0]) + "; see --help");
    return Fail(error,
                "unknown network " + Quoted(positionals[0]) + "; use " + NetworkWords(" or "));
  }
  request.network = LowerWordOf(*network);
  request.kind = network->row != nullptr ? RequestKind::Network : RequestKind::Rcalc;
  if (network->row != nullptr) request.networkKind = network->row->kind;

  std::size_t used = 1;
  if (request.kind == RequestKind::Rcalc) {
    if (positionalCount < 2) return Fail(error, "rcalc needs a VALUE");
    request.value.assign(positionals[1]);
    used = 2;
  }
  if (positionalCount > used)
    return Fail(error, "unexpected argument " + Quoted(positionals[used]));
  const bool rcalc = request.kind == RequestKind::Rcalc;
  if (request.spread && rcalc) return Fail(error, "--spread does not apply to rcalc");
  if (request.pairs && !rcalc) return Fail(error, "--pairs does not apply to " + request.network);
  if (!request.stock.empty() && !request.series.empty())
    return Fail(error,
                "--stock and --series do not go together: the stock list replaces the series");
  if (rcalc && !request.series.empty() && !request.pairs)
    return Fail(error, "--series goes with --pairs");
  if (rcalc && !request.stock.empty() && !request.pairs)
    return Fail(error, "--stock goes with --pairs");
  if (request.parts != 0 && rcalc)
    return Fail(error, "--parts does not apply to rcalc; use --pairs");
  if (request.netlist && rcalc) return Fail(error, "--netlist does not apply to rcalc");
  if (request.netlist) {
    // The words as given, for the comment of the netlist: the network's word first.
    for (const std::string_view word : words) {
      if (!request.words.empty()) request.words += ' ';
      request.words += word;
    }
  }
  if ((withinGiven || topGiven) && !request.search)
    return Fail(error, std::string(withinGiven ? "--within" : "--top") + " goes with --search");
  if (!choice.option.empty()) {
    network = ChosenNetwork(*network, choice, request, error);
    if (network == nullptr) return;
    request.networkKind = network->row->kind;
  }
  const bool divider = !rcalc && (request.networkKind == worksheets::NetworkKind::Rdiv ||
                                  request.networkKind == worksheets::NetworkKind::Vdiv);
  if (request.search && !divider)
    return Fail(error, "--search does not apply to " + request.network + "; use rdiv or vdiv");
  if (numberCount > numbers.size()) return ReadNumbers(words, *network, request, error);
  for (std::size_t k = 0; k < numberCount; ++k)
    if (!SetNumber(numbers[k].index, numbers[k].name, numbers[k].value, *network, request, error))
      return;
}

const NetworkInfo* RequestNetwork(const CalcRequest& request) {
  if (request.network.empty() || request.kind != RequestKind::Network) return nullptr;
  return worksheets::FindNetwork(request.networkKind);
}

std::optional<double> OptionValue(const CalcRequest& request, const NetworkOption& option) {
  if (option.input == nullptr) return request.powerWatts;
  return request.inputs.*(option.input);
}

namespace {

// "  --ri OHMS (50)": an option, the word for its value and the start value
// of its input; --power has none.
std::string OptionUsage(const NetworkOption& option) {
  std::string text = std::string(option.option) + " " + std::string(option.metavar);
  if (option.input != nullptr) {
    static const worksheets::Worksheet StartValues;
    text += " (" + NumberText(StartValues.*option.input) + ")";
  }
  return text;
}

// One line a group of networks that take the same options and say the same
// beside them, next to each other in the usage order: "  pi, t, o, h  --ri
// OHMS (50)  ...". A network picked among those of its word by an option is
// listed once, with a line of those options and the one taken without them.
constexpr std::size_t NamesWidth = 11, OptionsWidth = 32, LineWidth = 79;
constexpr std::size_t IndentWidth = NamesWidth + 4;  // of the lines that go on from a network's

// "--first series|shunt (series)", "--low|--high (--low)": the choices of the
// networks of entry i's word.
std::string ChoiceUsage(std::size_t i) {
  std::string options, taken;
  for (const NetworkEntry& entry : Networks) {
    if (entry.row == nullptr || entry.word != Networks[i].word) continue;
    const worksheets::CalcChoice& c = entry.row->calc.choice;
    const bool isSwitch = c.value.empty();
    if (!options.empty()) options += "|";
    if (isSwitch) {
      options += c.option;
    } else {
      if (options.empty()) options = std::string(c.option) + " ";
      options += c.value;
    }
    if (c.byDefault) taken = std::string(isSwitch ? c.option : c.value);
  }
  return options + " (" + taken + ")";
}

bool GroupsWith(std::size_t i, std::size_t next) {
  const NetworkInfo* a = Networks[i].row;
  const NetworkInfo* b = Networks[next].row;
  return b != nullptr && b->calc.options.begin() == a->calc.options.begin() &&
         b->calc.help == a->calc.help && a->calc.choice.option.empty() &&
         b->calc.choice.option.empty();
}

// text after line from column on, at least two blanks apart, where it fits;
// on a line of its own otherwise.
void AddBeside(std::string& lines, std::string& line, std::string_view text, std::size_t column) {
  if (text.empty()) return;
  const std::size_t gap = line.size() + 2 <= column ? column - line.size() : 2;
  if (line.size() + gap + text.size() <= LineWidth) {
    line += std::string(gap, ' ');
  } else {
    lines += line + "\n";
    line.assign(IndentWidth, ' ');
  }
  line += text;
}

std::string_view WordText(std::string_view word) {
  return word;
}

std::string NetworkUsageLines() {
  std::string lines;
  std::vector<std::string_view> unmatched;  // the words of the networks of insertion loss
  for (std::size_t i = 0; i < Networks.size() && Networks[i].row != nullptr;) {
    std::string names;
    std::size_t next = i;
    do {
      names += (names.empty() ? "" : ", ") + std::string(Networks[next].word);
      ++next;
    } while (next < Networks.size() && GroupsWith(i, next));
    std::string options;
    for (const NetworkOption& option : Networks[i].options)
      options += (options.empty() ? "" : "  ") + OptionUsage(option);
    std::string line = "  " + names +
                       std::string(NamesWidth - std::min(NamesWidth, names.size()), ' ') + "  " +
                       options;
    const NetworkInfo& row = *Networks[i].row;
    std::size_t column = IndentWidth + OptionsWidth;
    if (!row.calc.choice.option.empty()) {
      lines += line + "\n";
      line = std::string(IndentWidth, ' ') + ChoiceUsage(i);
      column = 0;  // beside the choices
    }
    AddBeside(lines, line, row.calc.help, column);
    lines += line + "\n";
    if (row.analysis.insertionLoss) unmatched.push_back(Networks[i].word);
    // The networks of the same word, picked by their choice, are listed now.
    while (next < Networks.size() && RepeatsWord(next)) ++next;
    i = next;
  }
  if (!unmatched.empty())
    lines += "    " + Listed(unmatched, WordText, " and ") + ": insertion loss, -20 log10 |S21|.\n";
  return lines;
}

}  // namespace

const std::string& CalcUsageText() {
  static const std::string text =
      "Usage: velmor-calc NETWORK [OPTION]...\n"
      "       velmor-calc rcalc VALUE [--pairs [--series S | --stock F]] [OPTION]...\n"
      "       velmor-calc [--json] [--tolerance T] -\n"
      "Runs the calculations of the Velmor worksheets and shows what the network\n"
      "built from the shown (rounded) values achieves.\n"
      "\n"
      "Networks and their options, with the defaults:\n" +
      NetworkUsageLines() +
      "  rcalc VALUE  standard values and noise of a resistance such as 4.7k\n"
      "    --pairs      also the best single, pair and triple of standard values\n"
      "    --series S   " +
      SeriesWords() +
      " for --pairs (the tolerance's;\n"
      "                 " +
      std::string(values::SeriesNames.back()) +
      " at Exact)\n"
      "    --stock FILE the values of FILE for --pairs in place of a series\n"
      "\n"
      "Divider search (rdiv and vdiv):\n"
      "  --search       the best pairs of values for the loss or Vo, with Rs or the\n"
      "                 bias current within --within PCT (10) of the asked one: the\n"
      "                 best --top N (5, at most 50), with their worst case\n"
      "\n"
      "Building options (not for rcalc):\n"
      "  --series S     build from " +
      SeriesWords() +
      ",\n"
      "                 not the tolerance's series\n"
      "  --stock FILE   build from the values of FILE, one a line (# comments)\n"
      "  --parts P      single (the default), pairs or triples: each resistor built\n"
      "                 of the best combination of the set (the tolerance's series,\n"
      "                 " +
      std::string(values::SeriesNames.back()) +
      " at Exact); --spread then varies every part\n"
      "  --netlist      add a SPICE subcircuit of the network as built\n"
      "\n"
      "Common options:\n"
      "  --tolerance T  " +
      ToleranceWords() + " (" + CalcRequest{}.toleranceText +
      ")\n"
      "  --spread       add the worst case, every resistor at either end of T\n"
      "                 (not for rcalc)\n"
      "  --json         answer with one JSON object on one line\n"
      "  --help         show this text\n"
      "  --version      show the version\n"
      "  -              read one request a line from standard input\n"
      "\n"
      "Examples:\n"
      "  velmor-calc pi --loss 10 --tolerance 5% --spread\n"
      "  velmor-calc bt --z 600 --loss 6\n"
      "  velmor-calc split --ways 4 --json\n"
      "  velmor-calc lpad --first shunt --loss 10 --power 1\n"
      "  velmor-calc series --z 75 --loss 6 --spread\n"
      "  velmor-calc shunt --loss 20 --tolerance 5%\n"
      "  velmor-calc reflection --high --loss 20 --json\n"
      "  velmor-calc rcalc 3.6k --pairs --tolerance 10%\n"
      "  velmor-calc pi --loss 20 --parts pairs --spread --netlist\n"
      "  velmor-calc vdiv --vplus 12 --vout 3.3 --ibias 0.1 --search --series E24\n"
      "\n"
      "Exit status: 0 results, 1 calculation refused, 2 usage error, 3 input not read\n"
      "or output not written (also for --help and --version).\n";
  return text;
}

}  // namespace cli
