#include "core/networks/worksheet.h"

namespace worksheets {

Worksheet Sheet;
int NetworkKind = KindPi;
std::string NetworkTag;
int ToleranceClass = 0;
std::string ToleranceText;
std::string ExactLegend;

}  // namespace worksheets
