#pragma once
// How fast velmor-calc answers: many requests through one process, and the
// cost of starting one process for a single request.
#include <string>

namespace bench {

struct CalcRun {
  bool ok = false;
  std::string error;
  double ms = 0;
  double cpuMs = 0;  // user and system time of velmor-calc itself
};

// `count` requests over every network, six tolerances and both output forms, all
// of which the calculation accepts.
std::string MixedRequests(int count);

// Pipes `requests` (`count` lines) into `velmor-calc -`, reading its answers
// as they come, and times it from spawn to exit, in wall-clock and CPU time.
CalcRun TimeRequests(const std::string& binary, const std::string& requests, int count);

// Times `velmor-calc pi` from spawn to exit, its output thrown away.
CalcRun TimeOneStart(const std::string& binary);

}  // namespace bench
