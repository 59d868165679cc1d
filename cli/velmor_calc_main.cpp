/*
 * Runs the calculator on the process's arguments and standard descriptors; a failed output
 * overrides the status it returned.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/calc_answer.h"
#include "cli/calc_cli.h"

int main(int argc, char** argv) {
  // With argc 0, argv + 1 would lie past the end, argv + argc.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  bool outputFailed = false;
  const int status =
      cli::RunCalcOnFiles(args, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, outputFailed);
  if (outputFailed) {
    static const char message[] = "velmor-calc: cannot write to standard output\n";
    // sizeof counts the final NUL, which is not written.
    const ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    return cli::StatusInputOutput;
  }
  return status;
}
