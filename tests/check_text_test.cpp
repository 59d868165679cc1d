// The text forms of the network check's figures: rounded, one unit form,
// asked and achieved apart where they differ, shares that never read 0.0%.
#include "core/networks/check_text.h"

#include <gtest/gtest.h>

#include <string>

namespace worksheets {
namespace {

TEST(CheckTextTest, RoundedWithOneUnitForm) {
  struct Case {
    double value;
    const char* unit;
    const char* text;
  };
  for (const Case& c : {
           Case{991.67, "ohm", "991.7 ohm"},  // rounded, not cut to 991.6
           Case{974.08, "ohm", "974.1 ohm"},
           Case{1000, "ohm", "1.000 kohm"},    // not 1000. ohm or 1.00K ohm
           Case{999.96, "ohm", "1.000 kohm"},  // the carry moves the prefix
           Case{9.99996, "ohm", "10.00 ohm"},  // and keeps four digits
           Case{1e7, "ohm", "10.00 Mohm"},
           Case{0.5, "ohm", "0.5000 ohm"},  // no mohm beside Mohm
           Case{50, "ohm", "50.00 ohm"},
           Case{0.01, "A", "10.00 mA"},
           Case{19980, "W", "19.98 kW"},
           Case{0.1, "W", "100.0 mW"},  // beside 49.97 mW, not 0.10W
           Case{0.04997, "W", "49.97 mW"},
           Case{8e-7, "A", "800.0 nA"},
           Case{0, "W", "0.000 W"},
       }) {
    EXPECT_EQ(EngUnitText(c.value, c.unit), c.text) << c.value;
  }
}

TEST(CheckTextTest, AskedAndAchievedDifferWhereTheyDiffer) {
  struct Case {
    double a, b;
    const char* textA;
    const char* textB;
  };
  for (const Case& c : {
           Case{1000, 1002.6, "1.000 kohm", "1.003 kohm"},
           Case{1001.4, 1003.9, "1.001 kohm", "1.004 kohm"},
           Case{50, 50.004, "50.000 ohm", "50.004 ohm"},
           Case{50, 50 * (1 + 1e-13), "50.00 ohm", "50.00 ohm"},  // the same to 7 digits
           Case{100, 100, "100.0 ohm", "100.0 ohm"},
       }) {
    const auto texts = EngUnitPair(c.a, c.b, "ohm");
    EXPECT_EQ(texts[0], c.textA);
    EXPECT_EQ(texts[1], c.textB);
  }
  EXPECT_EQ(FixedUnitPair(3, 3.004, 2, "dB")[1], "3.004 dB");
  EXPECT_EQ(FixedUnitPair(3, 3.0, 2, "dB")[0], "3.00 dB");
  EXPECT_EQ(FixedUnitPair(3, 2.97, 2, "dB")[1], "2.97 dB");
}

TEST(CheckTextTest, RangesGiveTheUnitOnceWhereTheyCan) {
  EXPECT_EQ(RangeText(EngUnitPair(1001.4, 1003.9, "ohm")), "1.001 to 1.004 kohm");
  EXPECT_EQ(RangeText(EngUnitPair(999.5, 1002, "ohm")), "999.5 ohm to 1.002 kohm");
  EXPECT_EQ(RangeText(FixedUnitPair(9.98, 10.16, 2, "dB")), "9.98 to 10.16 dB");
}

TEST(CheckTextTest, ASharePresentNeverReadsZero) {
  EXPECT_EQ(ShareText(0.00025, 1), "0.025%");
  EXPECT_EQ(ShareText(0.0000312, 1), "0.0031%");
  EXPECT_EQ(ShareText(0.523, 1), "52.3%");
  EXPECT_EQ(ShareText(0.0004, 1), "0.040%");
  EXPECT_EQ(ShareText(0, 1), "0.0%");
  // Two significant digits also where the first rounds up: not "0.0008%"
  // beside "0.0010%".
  EXPECT_EQ(ShareText(0.0000080, 1), "0.00080%");
  EXPECT_EQ(ShareText(0.0000004, 1), "0.000040%");
  EXPECT_EQ(ShareText(0.00000996, 1), "0.0010%");
}

// The mirror: a share short of the whole never reads 100.0% beside shares
// that are not zero.
TEST(CheckTextTest, AShareShortOfTheWholeNeverReadsAll) {
  EXPECT_EQ(ShareText(0.99982, 1), "99.982%");
  EXPECT_EQ(ShareText(0.99951, 1), "99.951%");
  EXPECT_EQ(ShareText(0.9996, 1), "99.960%");
  EXPECT_EQ(ShareText(0.9994, 1), "99.9%");
  EXPECT_EQ(ShareText(1, 1), "100.0%");
}

}  // namespace
}  // namespace worksheets
