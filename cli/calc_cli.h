#pragma once
// velmor-calc: the worksheet calculations from the command line, one request
// from the arguments or one a line from standard input.
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Runs velmor-calc with args (the program name left out) on file
// descriptors and returns its exit status: 0 with results, 1 when the
// calculation was refused, 2 for a usage error. With "-" every line of in is
// a request, and the status is the highest that a line gave (0 for no
// lines). Answers are written in blocks, flushed whenever no further input
// is already waiting, so that a script that writes one request and waits
// gets its answer at once. outputFailed is set when standard output could
// not take an answer.
int RunCalcOnFiles(const std::vector<std::string>& args, int in, int out, int err,
                   bool& outputFailed);

// The words of a request line: split at blanks and tabs, a final CR dropped.
// Empty for a blank line or one whose first word starts with "#". They point
// into line, and a batch reuses their buffer from line to line.
void SplitRequestWords(std::string_view line, std::vector<std::string_view>& words);

}  // namespace cli
