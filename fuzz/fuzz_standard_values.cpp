// StandardValues on any text: it fails cleanly or gives four series values
// shaped like "4.70k", and a series value rounds to itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/values/standard_values.h"
#include "core/values/standard_values_testing.h"
#include "fuzz/fuzz_check.h"

namespace {

// Three significant digits, an optional point and an optional k or M.
bool IsShaped(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  std::string body = text;
  if (body.back() == 'k' || body.back() == 'M') body.pop_back();
  int digits = 0, points = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits >= 1 && digits <= 3 && points <= 1 && body[0] != '.' && body.back() != '.';
}

// 10.0M and 10M, the carry past the top decade, are shown but not taken.
bool IsCarry(const std::string& text) {
  return text == "10.0M" || text == "10M";
}

void CheckRoundsToItself(const std::string& text, std::string values::StdValueSet::*series) {
  if (IsCarry(text)) return;
  values::StdValueSet again;
  FUZZ_CHECK(values::StandardValues(text, again).has_value());
  FUZZ_CHECK(again.*series == text);
}

// The nearest entry of a series to a mantissa, by brute force.
int Nearest(const std::int16_t* entries, int count, int step, int mantissa) {
  int best = entries[1];
  for (int i = 1; i < count; i += step) {
    const int d = entries[i] - mantissa, bestD = best - mantissa;
    if (d * d < bestD * bestD) best = entries[i];
  }
  return best;
}

void CheckNearestStandard(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const int mantissa = 100 + ((data[0] << 8 | data[1]) % 900);
  const bool fine = (data[2] & 1) != 0;
  const int step = (data[2] & 2) != 0 ? 2 : 1;
  const int series = (fine ? 0 : 2) + (step == 2 ? 1 : 0);  // E192, E96, E24, E12
  const int got = values::testing::NearestStandard(mantissa, series);
  const int count = fine ? static_cast<int>(values::FineTable.size())
                         : static_cast<int>(values::CoarseTable.size());
  const std::int16_t* entries = fine ? values::FineTable.data() : values::CoarseTable.data();
  const int best = Nearest(entries, count, step, mantissa);
  FUZZ_CHECK((got - mantissa) * (got - mantissa) == (best - mantissa) * (best - mantissa));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  values::StdValueSet set{"x", "x", "x", "x"};
  const std::optional<values::ParsedValue> parsed = values::StandardValues(text, set);
  if (!parsed) {
    FUZZ_CHECK(set.e192.empty() && set.e96.empty() && set.e24.empty() && set.e12.empty());
  } else {
    FUZZ_CHECK(text.size() <= 7);
    FUZZ_CHECK(parsed->mantissa >= 100 && parsed->mantissa <= 1000);
    FUZZ_CHECK(parsed->exponent >= -2 && parsed->exponent <= 4);
    FUZZ_CHECK(IsShaped(set.e192) && IsShaped(set.e96) && IsShaped(set.e24) && IsShaped(set.e12));
    CheckRoundsToItself(set.e192, &values::StdValueSet::e192);
    CheckRoundsToItself(set.e96, &values::StdValueSet::e96);
    CheckRoundsToItself(set.e24, &values::StdValueSet::e24);
    CheckRoundsToItself(set.e12, &values::StdValueSet::e12);
  }
  CheckNearestStandard(data, size);
  return 0;
}
