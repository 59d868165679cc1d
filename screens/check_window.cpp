/*
 * Builds the text of both pages up front, then redraws the chosen one in a popup until Esc or
 * Enter. Turning a page only changes an index, so nothing is calculated again while the window is
 * open.
 */
#include "screens/check_window.h"

#include <array>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/networks/network_check.h"
#include "core/networks/worksheet.h"
#include "ui/colour_slots.h"
#include "ui/popup_window.h"

namespace shell {

void ShowNetworkCheck() {
  const std::array<std::vector<std::string>, 2> pages = {
      worksheets::NetworkCheckLines(worksheets::Sheet, worksheets::ShownNetwork,
                                    worksheets::ToleranceClass, worksheets::ToleranceText),
      worksheets::NetworkPairsLines(worksheets::Sheet, worksheets::ShownNetwork,
                                    worksheets::ToleranceText)};
  const ui::PopupWindow window({CheckLeft, CheckTop, CheckRight, CheckBottom}, ui::ScreenAttr,
                               " Shown Network Check ");
  std::size_t page = 0;
  for (;;) {
    // A blank row under the title, the figures, the way on and out on the last row.
    const std::vector<std::string>& lines = pages[page];
    for (std::size_t i = 0; i < lines.size(); ++i)
      window.Write(static_cast<int>(i) + 2, 2,
                   base::PadRight(lines[i], worksheets::CheckLineWidth));
    // Row 21 - 3 - 1 = 17 is the last inside the frame. The hints differ in length, so they are
    // padded too.
    window.WriteCentred(CheckBottom - CheckTop - 1,
                        base::PadRight(CheckPageHints[page], window.Width() - 2));
    window.Announce(ui::Waiting::Pages);
    const ui::Key key = ui::WaitForOneOf({ui::KeyEsc, ui::KeyEnter, ui::KeyPgDn, ui::KeyPgUp});
    if (key == ui::KeyPgDn) {
      page = 1;
    } else if (key == ui::KeyPgUp) {
      page = 0;
    } else {
      return;
    }
  }
}

}  // namespace shell
