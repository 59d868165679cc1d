#pragma once
// The calculation of one worksheet, apart from the screen: checks, the network
// formulas, engineering texts, the tolerance step and the padded field texts.
#include <string>
#include <string_view>
#include <vector>

#include "core/networks/worksheet.h"
#include "core/values/standard_values.h"

namespace worksheets {

// The context of one calculation. Messages holds, in order, every text the
// calculation showed on the status line (the empty text included); each
// non-empty one sounds its own tone when shown.
struct CalcContext {
  bool CalcError = false;
  double LossNepers = 0;
  std::vector<std::string> Messages;
};

// What a formula routine calls to show a message.
void ReportStatus(CalcContext& ctx, const std::string& text);

// Steps of the driver for one network kind with one tolerance class: fills the
// result texts of w. This is Recalculate without the screen.
void CalculateSheet(Worksheet& w, NetworkKind networkKind, int toleranceClass, CalcContext& ctx);
// The same up to the shown texts, without the padded field texts, for callers
// that show no worksheet: the texts of the network's own resistors only.
void CalculateResults(Worksheet& w, NetworkKind networkKind, int toleranceClass, CalcContext& ctx);

// The text of set that toleranceClass rounds to: E192 for 1, E96 for 2, E24 for
// 3, E12 for 4; nullptr for 0 (exact), which rounds to none.
const std::string* SeriesValueOf(const values::StdValueSet& set, int toleranceClass);

// The input checks of the four attenuators, which velmor-calc's bridged-T pad
// makes too, with Z for Ri and Ro, and its splitter for Z.
constexpr double AttenuatorMinLossDb = 0.1, AttenuatorMaxLossDb = 50;
constexpr double AttenuatorMinOhms = 1, AttenuatorMaxOhms = 1000;
constexpr const char* AttenuatorLossMessage = "*** Loss Range is 0.1 to 50 dB ***";
// The message for the resistance of that name outside its range, such as
// "*** Ri range is 1 to 1000 ***".
std::string AttenuatorOhmsMessage(std::string_view name);

// What marks a shown value that is not rounded (below 1 ohm, 10 Mohm or more);
// core/networks/tolerances.h holds the legend that explains it.
constexpr char ExactMark = '*';

}  // namespace worksheets
