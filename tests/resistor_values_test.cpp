/*
 * Feeds typed entries to the resistor calculator and compares the texts it returns for four value
 * series and for the noise. Rejected entries must leave those texts empty, and the noise formula
 * is checked on its own against numbers.
 */
#include "core/values/resistor_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected values are display texts, so they also fix the number of digits: 4.7k is "4.70k" in
// the E192 column but "4.7k" in the E24 one.
struct EntryCase {
  const char* input;
  const char* e192;
  const char* e96;
  const char* e24;
  const char* e12;
  const char* noise;
};

TEST(EvaluateResistorTest, CalculatorEntries) {
  const std::vector<EntryCase> cases = {
      {"4.7k", "4.70k", "4.75k", "4.7k", "4.7k", "8.67nV"},
      {"1", "1.00", "1.00", "1.0", "1.0", "126.5pV"},
      {"10", "10.0", "10.0", "10", "10", "400.1pV"},
      {"100", "100", "100", "100", "100", "1.27nV"},
      {"1k", "1.00k", "1.00k", "1.0k", "1.0k", "4.00nV"},
      {"22k", "22.1k", "22.1k", "22k", "22k", "18.77nV"},
      {"150k", "150k", "150k", "150k", "150k", "49.00nV"},
      {"1M", "1.00M", "1.00M", "1.0M", "1.0M", "126.5nV"},
      {"9.1M", "9.09M", "9.09M", "9.1M", "8.2M", "381.6nV"},
      // The noise is that of the typed value cut to three digits, not of a series value.
      {"4.75k", "4.75k", "4.75k", "4.7k", "4.7k", "8.72nV"},
      {"999.9", "1.00k", "1.00k", "1.0k", "1.0k", "4.00nV"},
      {"9996K", "10.0M", "10.0M", "10M", "10M", "400.1nV"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry \"" << c.input << "\"");
    values::CalculatorResult result = values::EvaluateResistor(c.input);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.set.e192, c.e192);
    EXPECT_EQ(result.set.e96, c.e96);
    EXPECT_EQ(result.set.e24, c.e24);
    EXPECT_EQ(result.set.e12, c.e12);
    EXPECT_EQ(result.noiseText, c.noise);
  }
}

// The limit is on the typed value: 10M is refused here, while 9996K in the table above passes and
// is shown as 10.0M.
TEST(EvaluateResistorTest, RejectedEntriesHaveNoValuesAndNoNoise) {
  for (const char* input : {"0.5", "10M", "4k7", ""}) {
    SCOPED_TRACE(testing::Message() << "entry \"" << input << "\"");
    values::CalculatorResult result = values::EvaluateResistor(input);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.set.e192, "");
    EXPECT_EQ(result.set.e96, "");
    EXPECT_EQ(result.set.e24, "");
    EXPECT_EQ(result.set.e12, "");
    EXPECT_EQ(result.noiseText, "");
    EXPECT_EQ(result.noiseVolts, 0);
  }
}

// The voltage grows with the square root of the resistance: 10000 times the ohms gives 100 times
// the volts, and zero ohms gives exactly zero.
TEST(NoiseVoltsTest, JohnsonNoiseInOneHertz) {
  EXPECT_DOUBLE_EQ(values::NoiseVolts(1), 1.265227252314777e-10);
  EXPECT_DOUBLE_EQ(values::NoiseVolts(10000), 1.265227252314777e-8);
  EXPECT_DOUBLE_EQ(values::NoiseVolts(0), 0);
}

}  // namespace
