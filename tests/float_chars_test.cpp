// The C library's way of writing and reading doubles, which the web build
// takes, against std::to_chars and std::from_chars, which the native one does.
#include "core/base/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace {

// Takes the writer as a function pointer and returns its text, or "error" on failure, so that two
// refusals also compare equal.
std::string Written(std::to_chars_result (*write)(char*, char*, double, int), double value,
                    int decimals) {
  // Room for the longest case: 1e308 with no decimals has 309 digits.
  char buf[400];
  const std::to_chars_result r = write(buf, buf + sizeof buf, value, decimals);
  // The text ends at r.ptr; std::to_chars writes no terminating null.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

std::string Std(double value, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

// Exact ties go to the even digit, 0.125 to "0.12" and 2.5 to "2", while 1.005 lies just below its
// tie in binary. A negative value that rounds to zero keeps its sign: -0.04 gives "-0.0".
TEST(FloatChars, FixedTextAsToChars) {
  const struct {
    double value;
    int decimals;
  } cases[] = {{0.125, 2},  {0.375, 2},  {2.5, 0},       {-0.0, 1},  {-0.04, 1},
               {1e308, 0},  {1e-300, 3}, {123456.5, 0},  {99.95, 1}, {0.1, 17},
               {5e-324, 3}, {1.005, 2},  {-1234.5678, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(Written(base::clib::ToCharsFixed, c.value, c.decimals), Std(c.value, c.decimals))
        << c.value << " at " << c.decimals;

  std::mt19937_64 random(14);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach every exponent, subnormals, infinities and NaN, which a uniform range of
    // values would hardly touch.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Brings huge values down to a readable length, 1e300 to about 1.2e29. Infinity and NaN stay
    // what they are and are skipped next.
    if (!std::isfinite(value) || std::fabs(value) > 1e30) value = std::ldexp(value, -900);
    if (!std::isfinite(value)) continue;
    const int decimals = static_cast<int>(random() % 8);
    ASSERT_EQ(Written(base::clib::ToCharsFixed, value, decimals), Std(value, decimals))
        << value << " at " << decimals;
  }
}

TEST(FloatChars, FixedTextTooLongForTheRoomIsRefused) {
  char buf[4];
  // "12345.0" needs seven characters and the buffer has four.
  EXPECT_EQ(base::clib::ToCharsFixed(buf, buf + sizeof buf, 12345.0, 1).ec,
            std::errc::value_too_large);
}

TEST(FloatChars, ReadingAsFromChars) {
  for (const char* text : {"12.5", "-0.25", "1e3", "0", "007.50", "1.5x", "abc", " 1", "+1", "",
                           ".5", "-", "3.", "1e400", "inf"}) {
    const char* last = text + std::strlen(text);
    double a = -7, b = -7;
    const std::from_chars_result ours = base::clib::FromChars(text, last, a);
    // The variable named std does not hide the namespace, because a name before :: is looked up
    // among namespaces and types only.
    const std::from_chars_result std = std::from_chars(text, last, b);
    EXPECT_EQ(ours.ec, std.ec) << '"' << text << '"';
    // The stopping place must agree as well: "1.5x" ends before the x, and "abc" consumes nothing.
    EXPECT_EQ(ours.ptr - text, std.ptr - text) << '"' << text << '"';
    if (std.ec == std::errc()) {
      EXPECT_EQ(a, b) << '"' << text << '"';
    }
  }
}

}  // namespace
