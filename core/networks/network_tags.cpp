/*
 * Maps tags to kinds and back through the network table, passing over rows without a worksheet
 * when searching by tag.
 */
#include "core/networks/network_tags.h"

#include "core/networks/network_table.h"

namespace worksheets {

NetworkKind NetworkKindOf(std::string_view tag) {
  for (const NetworkInfo& row : Networks)
    if (HasWorksheet(row) && row.tag == tag) return row.kind;
  return NetworkKind::Pi;
}

std::string_view NetworkTagOf(NetworkKind kind) {
  const NetworkInfo* row = FindNetwork(kind);
  return row != nullptr ? row->tag : std::string_view();
}

}  // namespace worksheets
