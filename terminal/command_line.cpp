/*
 * Settles a command line by exact match before any screen work: a lone --help or --version is
 * answered on out with 0, other arguments get the usage on err, and -1 tells the caller to carry
 * on.
 */
#include "terminal/command_line.h"

#include <cstring>

namespace shell {

namespace {

constexpr const char* VelmorUsageText =
    "Usage: velmor\n"
    "       velmor --help | --version\n"
    "Designs Pi, T, O and H attenuators, minimum-loss pads and resistor and\n"
    "voltage dividers, full-screen on a terminal of at least 80 x 24.\n"
    "\n"
    "Keys on a worksheet:\n"
    "  Enter           recalculate\n"
    "  F1              help\n"
    "  F2              next worksheet (F2-Style on the command bar)\n"
    "  F3              options: Rcalc, Tolerance, Colors\n"
    "  F4              check the shown network\n"
    "  F5              save the settings and quit\n"
    "  Tab, Down       next field; Shift-Tab, Up: previous field\n"
    "  Esc             give the field back its previous value\n"
    "  Insert          switch between inserting and overwriting\n"
    "  Ctrl-L          redraw the screen\n"
    "\n"
    "Settings: velmor33.opt in the current folder holds the colours, the\n"
    "tolerance and the worksheet; without it velmor asks whether the display\n"
    "has colour and writes it.\n"
    "For scripts: velmor-calc --help.\n";

}  // namespace

int AnswerCommandLine(int argc, const char* const* args, std::FILE* out, std::FILE* err) {
  // Also covers -1, which main passes when it is started with an argc of 0; args is not read then.
  if (argc <= 0) return -1;
  // The count is tested before args[0] is read, and --help followed by another word ends as a
  // usage error.
  if (argc == 1 && std::strcmp(args[0], "--help") == 0) {
    std::fputs(VelmorUsageText, out);
    return 0;
  }
  if (argc == 1 && std::strcmp(args[0], "--version") == 0) {
    // VELMOR_VERSION has to be a string literal, since the compiler joins it to its neighbours.
    std::fputs("velmor " VELMOR_VERSION "\n", out);
    return 0;
  }
  std::fputs(VelmorUsageText, err);
  return StatusUsage;
}

}  // namespace shell
