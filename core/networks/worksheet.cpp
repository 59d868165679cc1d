/*
 * Holds the program-wide worksheet state, starting at Pi with exact values.
 */
#include "core/networks/worksheet.h"

namespace worksheets {

Worksheet Sheet;
NetworkKind ShownNetwork = NetworkKind::Pi;
std::string NetworkTag;
int ToleranceClass = 0;
std::string ToleranceText;
std::string ExactLegend;

}  // namespace worksheets
