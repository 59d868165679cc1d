/*
 * Checks two functions for numeric entry fields against tables: one judges a typed text and stores
 * its number, the other writes a number back as field text. Both work from a picture, in which
 * "99.9" fixes the place of the point and "#######" lets sign, digits and point stand freely. A
 * typed text passes through characters, number and range, and the first step it fails decides the
 * verdict. The rows share no state, so their order is free and a new case is one more row.
 */
#include "ui/field_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::FieldCheck;

// The text is given as it stands in the field, blanks included. Rows with limits 0, 0 leave the
// verdict to the picture and the number alone.
struct CheckCase {
  std::string picture, text;
  double minimum, maximum;
  FieldCheck expected;
  // Rows that expect a refusal carry 0 here, and the loop does not read it.
  double value;  // stored on Ok
};

// Misfit characters outrank a malformed number: "inf" in "#######" is neither made of allowed
// characters nor a decimal number, and expects IllegalCharacter. With a fixed point the two sides
// are read apart: "5 .8" in "99.9" is whole part 5 and decimal 8, so 5.8, while "12 5" has a blank
// where the point must be. An empty fixed-point field counts as 0, but a lone "." in a free
// picture is no number.
TEST(CheckNumberField, PictureNumberAndRange) {
  const std::vector<CheckCase> cases = {
      {"99.9", "10. ", 0, 100, FieldCheck::Ok, 10},
      {"99.9", "0 .1", 0, 100, FieldCheck::Ok, 0.1},
      {"99.9", "5 .8", 0, 100, FieldCheck::Ok, 5.8},
      {"99.9", "  .5", 0, 100, FieldCheck::Ok, 0.5},
      {"99.9", "  . ", 0, 100, FieldCheck::Ok, 0},  // all blank is 0
      {"9999", "", 0, 100000, FieldCheck::Ok, 0},
      {"9999", "50", 0, 100000, FieldCheck::Ok, 50},
      {"9999", "5000", 0, 0, FieldCheck::Ok, 5000},  // equal limits: no range
      {"#######", "-12", -1000, 1000, FieldCheck::Ok, -12},
      {"#######", "0.0009", -1000, 1000, FieldCheck::Ok, 0.0009},
      {"#######", ".5", 0, 10, FieldCheck::Ok, 0.5},
      {"#######", "-.5", -1, 10, FieldCheck::Ok, -0.5},
      {"#######", "100000", 0, 100000, FieldCheck::Ok, 100000},
      {"#######", "0", 0, 100000, FieldCheck::Ok, 0},
      // Every character must fit its place in the picture.
      {"9999", "12a", 0, 100000, FieldCheck::IllegalCharacter, 0},
      {"9999", "-5", -10, 10, FieldCheck::IllegalCharacter, 0},
      {"9999", "1.5", 0, 10, FieldCheck::IllegalCharacter, 0},
      {"9999", "12345", 0, 0, FieldCheck::IllegalCharacter, 0},  // longer than the picture
      {"99.9", "1,5 ", 0, 100, FieldCheck::IllegalCharacter, 0},
      {"99.9", "12 5", 0, 100, FieldCheck::IllegalCharacter, 0},  // the point is fixed
      {"#######", "1e5", 0, 0, FieldCheck::IllegalCharacter, 0},
      {"#######", "+5", 0, 0, FieldCheck::IllegalCharacter, 0},
      {"#######", "inf", 0, 0, FieldCheck::IllegalCharacter, 0},
      // Characters that fit, but no decimal number.
      {"#######", "1-2", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", "--1", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", "1.2.3", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", "-", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", ".", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", "-.", 0, 0, FieldCheck::InvalidNumber, 0},
      {"#######", "5-", 0, 0, FieldCheck::InvalidNumber, 0},
      // Range, limits included.
      {"#######", "100001", 0, 100000, FieldCheck::OutOfRange, 0},
      {"#######", "-0.5", 0, 100, FieldCheck::OutOfRange, 0},
      {"#######", "1000.1", -1000, 1000, FieldCheck::OutOfRange, 0},
      {"#######", "-1000", -1000, 1000, FieldCheck::Ok, -1000},
      {"99.9", "  . ", 0.1, 50, FieldCheck::OutOfRange, 0},  // the blank field is 0, and checked
      // Blanks around a number are no part of it; a blank between its characters is no number.
      {"#######", " 12 ", 0, 100, FieldCheck::Ok, 12},
      {"#######", "  -1.5", -10, 10, FieldCheck::Ok, -1.5},
      {"#######", "1 2", 0, 100, FieldCheck::InvalidNumber, 0},
      {"#######", "5 .5", 0, 100, FieldCheck::InvalidNumber, 0},
      {"#######", "- 1", -10, 10, FieldCheck::InvalidNumber, 0},
      {"#######", "1. 5", 0, 100, FieldCheck::InvalidNumber, 0},
      {"9999", "1 2", 0, 100000, FieldCheck::InvalidNumber, 0},
      {"9999", " 1 2", 0, 100000, FieldCheck::InvalidNumber, 0},
      // A fixed point: the whole part may stand anywhere before it, the
      // decimals start right after it.
      {"99.9", "1 .5", 0, 100, FieldCheck::Ok, 1.5},
      {"99.9", " 1. ", 0, 100, FieldCheck::Ok, 1},
      {"999.99", "12 .5 ", 0, 1000, FieldCheck::Ok, 12.5},
      {"999.99", "1 2.5 ", 0, 1000, FieldCheck::InvalidNumber, 0},
      {"999.99", " 12. 5", 0, 1000, FieldCheck::InvalidNumber, 0},
      {"999.99", "  1.5", 0, 1000, FieldCheck::Ok, 1.5},  // shorter than the picture
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.picture + " \"" + c.text + "\"");
    // No row expects -777, so both a missing store on Ok and an unwanted store on a refusal show
    // up.
    double value = -777;
    EXPECT_EQ(ui::CheckNumberField(c.picture, c.text, c.minimum, c.maximum, value), c.expected);
    if (c.expected == FieldCheck::Ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    } else {
      // The comparison is exact because the variable must come back untouched, not merely close.
      EXPECT_EQ(value, -777) << "a refused text must not be stored";
    }
  }
}

// The texts are compared by their characters. Ok must give an empty string and not a null pointer,
// which EXPECT_STREQ tells apart.
TEST(CheckNumberField, Messages) {
  EXPECT_STREQ(ui::FieldCheckMessage(FieldCheck::IllegalCharacter), "Illegal character entered.");
  EXPECT_STREQ(ui::FieldCheckMessage(FieldCheck::InvalidNumber), "Invalid number format.");
  EXPECT_STREQ(ui::FieldCheckMessage(FieldCheck::OutOfRange), "Number is out of range.");
  EXPECT_STREQ(ui::FieldCheckMessage(FieldCheck::Ok), "");
}

// The expected text is as long as the picture in each row, so padding blanks are part of the
// result.
struct FormatCase {
  std::string picture;
  // A fixed point shows exactly this many decimals, zeros included. In a "#" picture it is an
  // upper limit: 3.3 with 5 stays "3.3", and 1234.56789 drops to two decimals to fit seven places.
  int decimals;
  // Matters only where the text can move: "99.9" gives " 3.0" either way.
  bool rightJustify;
  double value;
  std::string expected;
};

// The sign is settled after rounding, so -0.000001 at five decimals becomes "0". A number that
// does not fit turns into stars instead of losing digits: 100 needs three places before the point,
// "99.9" has two.
TEST(FormatNumberField, FixedPointAndFreePictures) {
  const std::vector<FormatCase> cases = {
      {"99.9", 1, false, 3, " 3.0"},
      {"99.9", 1, false, 10, "10.0"},
      {"99.9", 1, false, 0.1, " 0.1"},
      {"99.9", 1, false, 5.8, " 5.8"},
      {"99.9", 1, false, 0, " 0.0"},
      {"99.9", 1, false, 9.96, "10.0"},   // rounding carries into the integer part
      {"99.9", 1, false, -0.01, " 0.0"},  // no "-0.0"
      {"99.9", 1, true, 3, " 3.0"},       // the point stays where the picture has it
      {"99.9", 1, false, 100, "**.*"},    // too wide for the picture
      {"999.99", 2, false, 1.5, "  1.50"},
      {"9999", 0, false, 50, "50  "},
      {"9999", 0, true, 50, "  50"},
      {"9999", 0, false, 0, "0   "},
      {"9999", 0, false, 99999, "****"},
      {"#######", 5, false, 0.0009, "0.0009 "},
      {"#######", 5, false, -12, "-12    "},
      {"#######", 5, false, 15, "15     "},
      {"#######", 5, false, 3.3, "3.3    "},
      {"#######", 5, true, 3.3, "    3.3"},
      {"#######", 5, false, 1234.56789, "1234.57"},  // fewer decimals to fit
      {"#######", 5, false, -0.000001, "0      "},
      {"#######", 3, false, 1e9, "*******"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.picture + " " + std::to_string(c.value));
    EXPECT_EQ(ui::FormatNumberField(c.picture, c.decimals, c.rightJustify, c.value), c.expected);
  }
}

}  // namespace
