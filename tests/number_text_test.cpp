// velmor-calc's number texts must stay byte for byte what printf gave, so
// scripts that read them see no change: checked against printf itself.
#include "cli/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace cli {
namespace {

std::string PrintfShortest(double value) {
  char text[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string PrintfSeven(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values where the layouts switch or the digits run out, and random ones from
// every binade, powers of two (whose lower rounding interval is half as wide)
// and their neighbours.
std::vector<double> Samples() {
  std::vector<double> values = {
      0.0, -0.0, 1.0, 0.1, 1e-5, 1e-4, 9.9999e-5, 1e15, 1e16, 1e17, 123456.0, 1e21, 5e-324, 1e-300,
      1e300, 1e307, -12.5, 2999.999999999999, 292.40217964026914, 9.5e15, 0.0001, 1234567.0,
      12345678.0, 9999999.5, 0.00012345, std::numeric_limits<double>::max(),
      std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
      // Exact ties at seven digits, and values next to them.
      1234567.5, 9999999.5, 999999.95, 12345.675, 1.0000005, 9999999.4999999, 0.99999995,
      99999995.0};
  std::mt19937_64 random(12);
  for (int i = 0; i < 60000; ++i) {
    double value = FromBits(random() & 0x7FFFFFFFFFFFFFFFull);
    if (!std::isfinite(value)) continue;
    values.push_back(value);
    values.push_back(-value);
  }
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, 2 * power));
  }
  // Decimal values as inputs and results are typed and computed.
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*ge%d", 1 + i % 9, mantissa(random), exponent(random));
    values.push_back(std::strtod(text, nullptr));
  }
  // Next to a half of the seventh digit in every decade that seven digits
  // round by a power of ten, where a rounded product could tip either way.
  std::uniform_int_distribution<long> eightDigits(1000000, 9999999);
  for (int e = -24; e <= 24; ++e) {
    for (int i = 0; i < 200; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%ld5e%d", eightDigits(random), e - 7);
      const double tie = std::strtod(text, nullptr);
      values.push_back(tie);
      values.push_back(std::nextafter(tie, 0.0));
      values.push_back(std::nextafter(tie, 2 * tie));
    }
  }
  return values;
}

TEST(NumberTextTest, ShortestAndSevenDigitsAsPrintfWritesThem) {
  int mismatches = 0;
  for (const double value : Samples()) {
    OutputBuffer shortestOut, sevenOut;
    AppendShortest(shortestOut, value);
    AppendSevenDigits(sevenOut, value);
    const std::string shortest(shortestOut.view()), seven(sevenOut.view());
    if (shortest != PrintfShortest(value) || seven != PrintfSeven(value)) {
      if (++mismatches <= 10)
        ADD_FAILURE() << std::hexfloat << value << ": " << shortest << " / " << seven << ", printf "
                      << PrintfShortest(value) << " / " << PrintfSeven(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberTextTest, AppendsToWhatIsThere) {
  OutputBuffer out;
  out += "x=";
  AppendShortest(out, 0.1);
  out += ' ';
  AppendSevenDigits(out, 1.0 / 3);
  EXPECT_EQ(out.view(), "x=0.1 0.3333333");
}

}  // namespace
}  // namespace cli
