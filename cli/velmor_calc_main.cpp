#include <iostream>
#include <string>
#include <vector>

#include "cli/calc_cli.h"

namespace {
// None of the answers' statuses: the answer could not be written at all.
constexpr int StatusWriteFailed = 3;
}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = cli::RunCalc(args, std::cin, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "velmor-calc: cannot write to standard output\n";
    return StatusWriteFailed;
  }
  return status;
}
