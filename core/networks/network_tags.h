#pragma once
// The tags by which the settings file names each worksheet, read from the
// network table. Tags are compared exactly: letter case and trailing blanks
// count.
#include <string_view>

#include "core/networks/network_kind.h"

namespace worksheets {

// The worksheet of a network tag, Pi for an unknown tag.
NetworkKind NetworkKindOf(std::string_view tag);
// The tag stored for a kind; empty for a network without a worksheet.
std::string_view NetworkTagOf(NetworkKind kind);

}  // namespace worksheets
