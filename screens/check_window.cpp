#include "screens/check_window.h"

#include <string>
#include <vector>

#include "core/networks/network_check.h"
#include "core/networks/worksheet.h"
#include "ui/colour_slots.h"
#include "ui/popup_window.h"

namespace shell {

void ShowNetworkCheck() {
  const std::vector<std::string> lines =
      worksheets::NetworkCheckLines(worksheets::Sheet, worksheets::NetworkKind,
                                    worksheets::ToleranceClass, worksheets::ToleranceText);
  const ui::PopupWindow window({CheckLeft, CheckTop, CheckRight, CheckBottom}, ui::ScreenAttr,
                               " Shown Network Check ");
  // A blank row under the title, the figures, the way out on the last row.
  for (std::size_t i = 0; i < lines.size(); ++i) window.Write(static_cast<int>(i) + 2, 2, lines[i]);
  window.WriteCentred(CheckBottom - CheckTop - 1, "Esc or Enter closes");
  ui::WaitForOneOf({ui::KeyEsc, ui::KeyEnter});
}

}  // namespace shell
