#pragma once
// velmor's answer to --help and --version, given before the terminal is
// touched or any file is read, so that it works from a pipe or a script.
// Through stdio, not iostreams: their start-up costs every run of the
// full-screen program memory.
#include <cstdio>

namespace shell {

// Status for a command line velmor does not take: the usage goes to stderr.
constexpr int StatusUsage = 2;
// The usage or the version could not be written.
constexpr int StatusWriteFailed = 3;

// Answers args (the program name left out) when there are any: the usage or
// the version on out and 0, or the usage on err and StatusUsage. Returns -1
// for an empty command line, on which the full-screen program runs.
int AnswerCommandLine(int argc, const char* const* args, std::FILE* out, std::FILE* err);

}  // namespace shell
