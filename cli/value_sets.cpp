#include "cli/value_sets.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "core/networks/calculation.h"
#include "core/networks/tolerances.h"
#include "core/values/resistor_combinations.h"
#include "core/values/standard_values.h"

namespace cli {

std::optional<double> OhmsOfText(std::string text) {
  // The prefix as an exponent of the text, so that strtod rounds once: 1.001k
  // is 1001, where 1.001 times 1000 would be the double below it.
  const char* exponent = "";
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) exponent = "e3";
  if (!text.empty() && (text.back() == 'm' || text.back() == 'M')) exponent = "e6";
  if (*exponent != '\0') text.pop_back();
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.') || text == ".")
    return std::nullopt;
  text += exponent;
  return std::strtod(text.c_str(), nullptr);
}

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The line as a message may quote it: control characters shown as "?".
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 40)) {
    const auto code = static_cast<unsigned char>(c);
    out.push_back(code < 32 || code == 127 ? '?' : c);
  }
  return out;
}

}  // namespace

bool ReadStockFile(const std::string& path, std::vector<double>& values, std::string& error) {
  values.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "--stock " + path + ": cannot read it (" + std::strerror(errno) + ")";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = line;
    // A Windows editor may start the file with a UTF-8 byte order mark.
    if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    text = Trimmed(text);
    if (text.empty()) continue;
    const std::optional<double> ohms = OhmsOfText(std::string(text));
    if (!ohms || !(*ohms >= StockLeast && *ohms <= StockMost)) {
      error = "--stock " + path + " line " + std::to_string(number) + ": '" + Shown(text) +
              "' is no resistance of 1 ohm to 10 Mohm such as 470, 4.7k or 1M";
      return false;
    }
    values.push_back(*ohms);
  }
  if (in.bad()) {
    error = "--stock " + path + ": cannot read it (" + std::strerror(errno) + ")";
    return false;
  }
  if (values.empty()) {
    error = "--stock " + path + " holds no values";
    return false;
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return true;
}

const std::vector<double>* RequestSet(const CalcRequest& request) {
  if (request.stockValues) return request.stockValues.get();
  if (!request.series.empty()) return &values::SeriesValues(request.series);
  return nullptr;
}

std::string_view RequestSetName(const CalcRequest& request) {
  return request.stockValues ? std::string_view("stock") : std::string_view(request.series);
}

std::string BuildSetName(const CalcRequest& request) {
  if (request.stockValues || !request.series.empty()) return std::string(RequestSetName(request));
  const worksheets::ToleranceEntry* tolerance = worksheets::FindTolerance(request.toleranceText);
  return tolerance != nullptr && !tolerance->series.empty()
             ? std::string(tolerance->series)
             : std::string(values::SeriesNames.back());
}

const std::vector<double>& BuildSet(const CalcRequest& request) {
  const std::vector<double>* given = RequestSet(request);
  return given != nullptr ? *given : values::SeriesValues(BuildSetName(request));
}

namespace {

// The series index of StandardValue (0 E192, 1 E96, 2 E24, 3 E12) of a
// series name, one below the class of the tolerances that round to it; -1
// for a series no tolerance rounds to (Exact's class 0 gives -1 too).
int StandardSeriesIndex(std::string_view series) {
  for (const worksheets::ToleranceEntry& tolerance : worksheets::Tolerances)
    if (tolerance.series == series) return tolerance.toleranceClass - 1;
  return -1;
}

}  // namespace

std::string SetValueText(double ohms) {
  return values::ValueText(ohms);
}

void RoundToSet(const CalcRequest& request, ResistorAnswer& resistor) {
  const std::vector<double>* set = RequestSet(request);
  if (set == nullptr) return;
  const double ohms = resistor.ohms;
  if (!(ohms >= 1 && ohms < 1e7)) {
    resistor.shown = resistor.eng + worksheets::ExactMark;
    resistor.builtOhms = ohms;
    return;
  }
  // A series the tolerances round to is rounded as they do, from the
  // engineering text and with their text, so that --series E96 shows what
  // --tolerance 1% shows; E48 and a stock list take the nearest value.
  if (!request.stockValues) {
    const int index = StandardSeriesIndex(request.series);
    std::string text;
    if (index >= 0) {
      if (const std::optional<double> shownOhms =
              values::StandardValue(resistor.eng, index, text)) {
        resistor.builtOhms = *shownOhms;
        resistor.shown = std::move(text);
        return;
      }
    }
  }
  const values::Combination nearest =
      values::BestOfForm(values::CombinationForm::Single, ohms, *set);
  resistor.builtOhms = nearest.values[0];
  resistor.shown = SetValueText(nearest.values[0]);
}

}  // namespace cli
