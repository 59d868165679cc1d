#pragma once
// velmor-calc: the worksheet calculations from the command line, one request
// from the arguments or one a line from standard input.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs velmor-calc with args (the program name left out) and returns its exit
// status: 0 with results, 1 when the calculation was refused, 2 for a usage
// error. With "-" every line of in is a request, and the status is the
// highest that a line gave (0 for no lines).
int RunCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

// The words of a request line: split at blanks and tabs, a final CR dropped.
// Empty for a blank line or one whose first word starts with "#".
std::vector<std::string> RequestWords(const std::string& line);

}  // namespace cli
