// The shown design as a link fragment and back, with the checks typing makes,
// and as text to copy.
#include "screens/worksheet_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/networks/worksheet.h"

namespace {

using worksheets::LinkedDesign;
using worksheets::ReadShareFragment;
using worksheets::ShareFragment;
using worksheets::Worksheet;

// All fragments come from the same default Worksheet, and each holds just the inputs of its own
// kind: Min gives ri=75 where Pi gives ri=50, so the two read different members. The percent sign
// of the tolerance is escaped as %25.
TEST(WorksheetText, TheLinkOfEachWorksheetOpensItAgain) {
  const struct {
    worksheets::NetworkKind kind;
    std::string fragment;
  } cases[] = {
      {worksheets::NetworkKind::Pi, "pi&ri=50&ro=50&loss=3.0&tol=1%25"},
      {worksheets::NetworkKind::T, "t&ri=50&ro=50&loss=3.0&tol=1%25"},
      {worksheets::NetworkKind::Min, "min&ri=75&ro=50&tol=1%25"},
      {worksheets::NetworkKind::O, "o&ri=50&ro=50&loss=3.0&tol=1%25"},
      {worksheets::NetworkKind::H, "h&ri=50&ro=50&loss=3.0&tol=1%25"},
      {worksheets::NetworkKind::Rdiv, "rdiv&loss=3.0&rs=1&tol=1%25"},
      {worksheets::NetworkKind::Vdiv, "vdiv&vplus=15&vminus=0&vout=5&ibias=10&tol=1%25"},
  };
  const Worksheet start;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_EQ(ShareFragment({start, c.kind, "1%", ""}), c.fragment);
    LinkedDesign design;
    std::string why;
    // Read here with the leading # of an address; other tests leave it out, and both forms are
    // accepted.
    ASSERT_TRUE(ReadShareFragment("#" + c.fragment, start, design, why)) << why;
    EXPECT_EQ(design.networkKind, c.kind);
    EXPECT_EQ(design.toleranceText, "1%");
  }
}

TEST(WorksheetText, ALinkSetsItsInputsAsTyped) {
  LinkedDesign d;
  std::string why;
  // The worksheet's name may be in capitals and the keys in any order; ri comes after loss here.
  ASSERT_TRUE(ReadShareFragment("#PI&loss=10&ri=600&tol=0.1%25", Worksheet{}, d, why)) << why;
  EXPECT_EQ(d.networkKind, worksheets::NetworkKind::Pi);
  EXPECT_EQ(d.sheet.LossDb, 10);
  EXPECT_EQ(d.sheet.Ri, 600);
  EXPECT_EQ(d.sheet.Ro, 50);  // not given: as it was
  EXPECT_EQ(d.toleranceText, "0.1%");
  ASSERT_TRUE(ReadShareFragment("vdiv&vminus=-5&ibias=2.5", Worksheet{}, d, why)) << why;
  EXPECT_EQ(d.sheet.Vminus, -5);
  EXPECT_EQ(d.sheet.Ibias, 2.5);
  // d still held "0.1%" from the first link, so a link without tol empties the text and does not
  // keep the old one.
  EXPECT_EQ(d.toleranceText, "");
  ASSERT_TRUE(ReadShareFragment("rdiv&loss=2.5", Worksheet{}, d, why)) << why;
  EXPECT_EQ(d.sheet.LossDb, 2.5);
  // A percent sign typed into the address as it is, not as %25: a browser
  // keeps a % that starts no escape, and so does the link.
  ASSERT_TRUE(ReadShareFragment("t&tol=0.5%", Worksheet{}, d, why)) << why;
  EXPECT_EQ(d.toleranceText, "0.5%");
}

// Anything typing could not give opens nothing and says what it was.
TEST(WorksheetText, ABadLinkIsRefusedWhole) {
  // The message quotes the value after decoding: in %35%30% the first two escapes give 50 and the
  // last % starts none, so it stays and the text is ri=50%. The bad value in ri=5O ends in the
  // letter O.
  const struct {
    std::string fragment, why;
  } cases[] = {
      {"", "no worksheet \"\""},
      {"#x&ri=50", "no worksheet \"x\""},
      {"pi&ri=5O", "ri=5O: Illegal character entered."},
      {"pi&ri=200000", "ri=200000: Illegal character entered."},
      {"pi&loss=101", "loss=101: Illegal character entered."},
      {"pi&loss=100.5", "loss=100.5: Illegal character entered."},
      {"vdiv&vout=5000", "vout=5000: Number is out of range."},
      {"pi&rs=1", "no input \"rs\" on the Pi Attenuator"},
      {"pi&tol=3%25", "no tolerance \"3%\""},
      {"pi&ri", "\"ri\" is not key=value"},
      {"pi&ri=%2", "ri=%2: Illegal character entered."},
      {"pi&ri=%35%30%", "ri=50%: Illegal character entered."},
      {"pi&ri=5&ri=6", "ri given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    LinkedDesign d;
    // No case names this kind, so it shows whether a refused link wrote to the design. In
    // pi&ri=5&ri=6 the error comes only after a good name and a good input, and still nothing may
    // change.
    d.networkKind = worksheets::NetworkKind::Splitter;
    std::string why;
    EXPECT_FALSE(ReadShareFragment(c.fragment, Worksheet{}, d, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(d.networkKind, worksheets::NetworkKind::Splitter);
  }
}

// The resistor texts are set by hand, as nothing is calculated here: the Eng strings appear as
// exact and the Shown ones as shown. Labels are padded so that values start at the twelfth
// character.
TEST(WorksheetText, TheCopiedTextHasInputsResistorsAndStatus) {
  Worksheet w;
  w.R1Eng = "292.4";
  w.R1Shown = "294";
  w.R2Eng = "292.4";
  w.R2Shown = "294";
  w.R3Eng = "17.61";
  w.R3Shown = "17.4";
  EXPECT_EQ(worksheets::WorksheetText({w, worksheets::NetworkKind::Pi, "1%", "A message"}),
            "Pi Attenuator\n"
            "Ri         50 ohm\n"
            "Ro         50 ohm\n"
            "Loss       3.0 dB\n"
            "Tolerance  1%\n"
            "R1         exact 292.4 ohm, shown 294 ohm\n"
            "R2         exact 292.4 ohm, shown 294 ohm\n"
            "R3         exact 17.61 ohm, shown 17.4 ohm\n"
            "Status     A message\n");
}

}  // namespace
