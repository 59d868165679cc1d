#pragma once
// The tags by which the settings file names each worksheet. Tags are compared
// exactly: letter case and trailing blanks count.
#include <string_view>

namespace worksheets {

// NetworkKind of a network tag, 0 (Pi) for an unknown tag.
int NetworkKindOf(std::string_view tag);
// The tag stored for a NetworkKind; empty for a kind outside 0..6.
std::string_view NetworkTagOf(int kind);

}  // namespace worksheets
