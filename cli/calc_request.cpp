#include "cli/calc_request.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "worksheets/tolerances.h"

namespace cli {

namespace {

using worksheets::Worksheet;

constexpr double NoLimit = std::numeric_limits<double>::max();

// An option that takes a number, with the range of the worksheet field it
// stands for. field is nullptr for --power, which no worksheet has.
struct NumberOption {
  std::string_view name;
  const char* key;
  double min;
  double max;
  double Worksheet::*field;
};

constexpr std::array<NumberOption, 4> PadOptions = {{
    {"--ri", "ri_ohms", 0, 100000, &Worksheet::Ri},
    {"--ro", "ro_ohms", 0, 100000, &Worksheet::Ro},
    {"--loss", "loss_db", 0, 100, &Worksheet::LossDb},
    {"--power", "power_w", 0, NoLimit, nullptr},
}};

// The minimum-loss worksheet has inputs of its own for its two resistances.
constexpr std::array<NumberOption, 3> MinOptions = {{
    {"--ri", "ri_ohms", 0, 100000, &Worksheet::PadRi},
    {"--ro", "ro_ohms", 0, 100000, &Worksheet::PadRo},
    {"--power", "power_w", 0, NoLimit, nullptr},
}};

constexpr std::array<NumberOption, 2> RdivOptions = {{
    {"--loss", "loss_db", 0, 100, &Worksheet::LossDb},
    {"--rs", "rs_kohm", 0, 10000, &Worksheet::Rs},
}};

constexpr std::array<NumberOption, 4> VdivOptions = {{
    {"--vplus", "vplus_volts", -1000, 1000, &Worksheet::Vplus},
    {"--vminus", "vminus_volts", -1000, 1000, &Worksheet::Vminus},
    {"--vout", "vout_volts", -1000, 1000, &Worksheet::Vout},
    {"--ibias", "ibias_ma", -1000000, 1000000, &Worksheet::Ibias},
}};

struct NetworkEntry {
  std::string_view word;
  int kind;
  const NumberOption* options;
  std::size_t optionCount;
};

constexpr std::array<NetworkEntry, 8> Networks = {{
    {"pi", worksheets::KindPi, PadOptions.data(), PadOptions.size()},
    {"t", worksheets::KindT, PadOptions.data(), PadOptions.size()},
    {"o", worksheets::KindO, PadOptions.data(), PadOptions.size()},
    {"h", worksheets::KindH, PadOptions.data(), PadOptions.size()},
    {"min", worksheets::KindMin, MinOptions.data(), MinOptions.size()},
    {"rdiv", worksheets::KindRdiv, RdivOptions.data(), RdivOptions.size()},
    {"vdiv", worksheets::KindVdiv, VdivOptions.data(), VdivOptions.size()},
    {"rcalc", RcalcKind, nullptr, 0},
}};

constexpr std::array<std::string_view, 8> ToleranceTexts = {"Exact", "0.1%", "0.2%", "0.5%",
                                                            "1%",    "2%",   "5%",   "10%"};

constexpr const char* NetworkList = "pi, t, o, h, min, rdiv, vdiv or rcalc";

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A word of the user's in a message that must stay on one line.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    out.push_back(code < 32 || code == 127 ? '?' : c);
  }
  return out + "'";
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

const NetworkEntry* FindNetwork(std::string_view word) {
  const std::string lower = Lower(word);
  for (const NetworkEntry& entry : Networks)
    if (entry.word == lower) return &entry;
  return nullptr;
}

const NumberOption* FindOption(const NetworkEntry& network, std::string_view name) {
  for (std::size_t i = 0; i < network.optionCount; ++i)
    if (network.options[i].name == name) return &network.options[i];
  return nullptr;
}

bool IsNumberOption(std::string_view name) {
  for (const NetworkEntry& entry : Networks)
    if (FindOption(entry, name) != nullptr) return true;
  return false;
}

// The canonical text of a tolerance; "exact" in any letter case is taken too.
std::string ToleranceTextOf(const std::string& text) {
  if (Lower(text) == "exact") return "Exact";
  for (std::string_view known : ToleranceTexts)
    if (known == text) return std::string(known);
  return {};
}

ParsedRequest Failed(ParsedRequest parsed, std::string message) {
  parsed.error = std::move(message);
  return parsed;
}

struct PendingNumber {
  std::string name;
  std::string text;
};

}  // namespace

std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsToleranceText(const std::string& text) {
  return !ToleranceTextOf(text).empty();
}

ParsedRequest ParseRequest(const std::vector<std::string>& words, const CalcRequest& base) {
  ParsedRequest parsed;
  CalcRequest& request = parsed.request;
  request.json = base.json;
  request.toleranceText = base.toleranceText;
  request.toleranceClass = base.toleranceClass;
  for (const std::string& word : words) {
    if (word == "--help") request.help = true;
    if (word == "--version") request.version = true;
  }
  if (request.help || request.version) return parsed;

  std::vector<std::string> positionals;
  std::vector<PendingNumber> numbers;  // checked once the network is known
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-") {
      request.fromStdin = true;
      continue;
    }
    if (word.rfind("--", 0) != 0) {
      positionals.push_back(word);
      continue;
    }
    std::string name = word;
    std::optional<std::string> text;
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos) {
      name = word.substr(0, equals);
      text = word.substr(equals + 1);
    }
    if (name == "--json") {
      if (text) return Failed(parsed, "--json takes no value");
      request.json = true;
      continue;
    }
    if (name != "--tolerance" && !IsNumberOption(name))
      return Failed(parsed, "unknown option " + Quoted(name));
    if (!text) {
      // No value starts with "--": such a word is the next option, the value forgotten.
      if (i + 1 >= words.size() || words[i + 1].rfind("--", 0) == 0)
        return Failed(parsed, name + " needs a value");
      text = words[++i];
    }
    if (name == "--tolerance") {
      const std::string tolerance = ToleranceTextOf(*text);
      if (tolerance.empty())
        return Failed(parsed, "--tolerance takes Exact, 0.1%, 0.2%, 0.5%, 1%, 2%, 5% or 10%, not " +
                                  Quoted(*text));
      request.toleranceText = tolerance;
      request.toleranceClass = worksheets::ToleranceClassOf(tolerance);
      continue;
    }
    numbers.push_back({name, *text});
  }

  if (request.fromStdin) {
    if (!positionals.empty() || !numbers.empty())
      return Failed(parsed,
                    "- reads the requests from standard input and takes only --json and "
                    "--tolerance");
    return parsed;
  }
  if (positionals.empty())
    return Failed(parsed, "no network given; use pi, t, o, h, min, rdiv, vdiv, rcalc or -");
  const NetworkEntry* network = FindNetwork(positionals[0]);
  if (network == nullptr)
    return Failed(parsed, "unknown network " + Quoted(positionals[0]) + "; use " + NetworkList);
  request.network = std::string(network->word);
  request.kind = network->kind;

  std::size_t used = 1;
  if (request.kind == RcalcKind) {
    if (positionals.size() < 2) return Failed(parsed, "rcalc needs a VALUE");
    request.value = positionals[1];
    used = 2;
  }
  if (positionals.size() > used)
    return Failed(parsed, "unexpected argument " + Quoted(positionals[used]));

  for (const PendingNumber& number : numbers) {
    const NumberOption* option = FindOption(*network, number.name);
    if (option == nullptr)
      return Failed(parsed, number.name + " does not apply to " + request.network);
    const std::optional<double> value = ParseNumber(number.text);
    if (!value) return Failed(parsed, number.name + " takes a number, not " + Quoted(number.text));
    if (*value < option->min || *value > option->max) {
      const std::string range = option->max == NoLimit ? "below " + NumberText(option->min)
                                                       : "outside " + NumberText(option->min) +
                                                             " to " + NumberText(option->max);
      return Failed(parsed, number.name + " " + number.text + " is " + range);
    }
    if (option->field != nullptr) {
      request.inputs.*(option->field) = *value;
    } else {
      request.powerWatts = *value;
    }
  }
  return parsed;
}

std::vector<InputValue> InputsOf(const CalcRequest& request) {
  std::vector<InputValue> inputs;
  const NetworkEntry* network = FindNetwork(request.network);
  if (network == nullptr) return inputs;
  for (std::size_t i = 0; i < network->optionCount; ++i) {
    const NumberOption& option = network->options[i];
    if (option.field != nullptr) {
      inputs.push_back({option.key, request.inputs.*(option.field)});
    } else {
      inputs.push_back({option.key, request.powerWatts});
    }
  }
  return inputs;
}

}  // namespace cli
