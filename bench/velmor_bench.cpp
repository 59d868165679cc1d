// `make bench`: what velmor costs on the wire, in start-up time and in memory
// beside a bare curses program, and how fast velmor-calc answers. It prints
// figures, not verdicts on the build: a missed goal still exits 0, and only
// a measurement that could not be taken exits 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/calc_runs.h"
#include "bench/screen_runs.h"

namespace bench {

namespace {

// Start-up times scatter by a millisecond from run to run, so they get many
// short runs; the byte counts come out the same every time.
constexpr int StartRuns = 31;
constexpr int KeyRuns = 7;
constexpr int LeastRuns = 7;
constexpr int CalcBatchRuns = 7;
constexpr int CalcStartRuns = 51;
constexpr int CalcRequests = 50000;
// The batch rate is CPU time: wall-clock time on a shared machine measures the neighbours.
constexpr double CalcCpuRateGoal = 500000;
// What the same batch gave on this machine before velmor-calc's writers and
// input were rewritten, measured with --calc-only on that build.
constexpr double CalcCpuRateBefore = 45000;
// rcalc --pairs searches every pair and triple of a series: timed on its own,
// per request, for the largest series and a small one.
constexpr int PairsRuns = 5;
constexpr int PairsRequests = 40;
// CPU per request: --pairs over E192 and E24, a Pi pad of triples over E192,
// and the heaviest worst case over parts (16 ways of triples, 2^51 corners).
constexpr double PairsE192GoalMs = 3, PairsE24GoalMs = 0.1;
constexpr double PartsPiGoalMs = 10, PartsSpreadGoalMs = 1000;
// Before the search fixed the weightiest values and bisected for the last
// (2026-12-25, --calc-only on that build), ms of CPU per request.
constexpr double PairsE192BeforeMs = 18.48, PairsE24BeforeMs = 0.33;
constexpr double KeyBytesGoal = 64;
constexpr double RatioGoal = 1.5;
// "Well under a full frame": at most half of one.
constexpr double F2FrameShare = 0.5;

struct Options {
  int runs = StartRuns;
  bool show = false;
  bool calcOnly = false;  // velmor-calc's figures alone
  // Another build of either program, to set beside this one.
  std::string velmor = VELMOR_BINARY;
  std::string baseline = BASELINE_BINARY;
  std::string calc = VELMOR_CALC_BINARY;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string WithRange(const std::vector<double>& v, const char* format, const char* unit) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return Format(format, Median(v)) + unit + " (" + Format(format, *lo) + "-" + Format(format, *hi) +
         ")";
}

void Row(const std::string& figure, const std::string& measured, const std::string& goal = "",
         const char* result = "") {
  std::printf("%-40s %-26s %-22s %s\n", figure.c_str(), measured.c_str(), goal.c_str(), result);
}

const char* Verdict(bool met) {
  return met ? "PASS" : "MISS";
}

// A measurement that could not be taken, said after the figures already printed.
void Failed(const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "velmor_bench: %s\n", why.c_str());
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--show") == 0) {
      options.show = true;
    } else if (std::strcmp(argv[i], "--calc-only") == 0) {
      options.calcOnly = true;
    } else if (std::strcmp(argv[i], "--velmor") == 0 && i + 1 < argc) {
      options.velmor = argv[++i];
    } else if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
      options.baseline = argv[++i];
    } else if (std::strcmp(argv[i], "--calc") == 0 && i + 1 < argc) {
      options.calc = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
      if (options.runs < LeastRuns) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::vector<double> Pick(const std::vector<ScreenRun>& runs, double ScreenRun::*field) {
  std::vector<double> v;
  for (const ScreenRun& r : runs) v.push_back(r.*field);
  return v;
}

std::vector<double> PickKey(const std::vector<ScreenRun>& runs, KeyStep step) {
  std::vector<double> v;
  for (const ScreenRun& r : runs) v.push_back(r.key_bytes[step]);
  return v;
}

void Show(const ScreenRun& run) {
  std::printf("First full frame of velmor:\n%s\n\n", run.first_frame.c_str());
  for (int step = 0; step < StepCount; ++step) {
    const KeyStep k = static_cast<KeyStep>(step);
    std::printf("%s (%zu bytes):\n  %s\n", KeyStepName(k), run.key_output[step].size(),
                Escaped(run.key_output[step]).c_str());
  }
  std::printf("\n");
}

struct ScreenRuns {
  std::vector<ScreenRun> velmor_start, baseline_start;  // first frame only, alternated
  std::vector<ScreenRun> velmor_keys;                   // the keys, memory after them
};

void FrameRows(const ScreenRuns& runs) {
  const auto vt = Pick(runs.velmor_start, &ScreenRun::first_frame_ms);
  const auto bt = Pick(runs.baseline_start, &ScreenRun::first_frame_ms);
  const double ratio = Median(vt) / Median(bt);
  Row("Start to first full frame, velmor", WithRange(vt, "%.1f", " ms"));
  Row("Start to first full frame, baseline", WithRange(bt, "%.1f", " ms"));
  Row("  velmor / baseline", Format("%.2fx", ratio), Format("<= %.1fx", RatioGoal),
      Verdict(ratio <= RatioGoal));
  Row("Bytes, first full frame, velmor",
      Format("%.0f", Median(Pick(runs.velmor_start, &ScreenRun::first_frame_bytes))));
  Row("Bytes, first full frame, baseline",
      Format("%.0f", Median(Pick(runs.baseline_start, &ScreenRun::first_frame_bytes))));
}

void KeyRows(const ScreenRuns& runs) {
  const double frame_bytes = Median(Pick(runs.velmor_start, &ScreenRun::first_frame_bytes));
  for (int step = 0; step < StepCount; ++step) {
    const KeyStep k = static_cast<KeyStep>(step);
    const double bytes = Median(PickKey(runs.velmor_keys, k));
    const std::string figure = std::string("Bytes, ") + KeyStepName(k);
    if (k == StepFirstDigit || k == StepNextDigit || k == StepTab || k == StepEnterUnchanged) {
      Row(figure, Format("%.0f", bytes), Format("<= %.0f", KeyBytesGoal),
          Verdict(bytes <= KeyBytesGoal));
    } else if (k == StepF2) {
      const double limit = frame_bytes * F2FrameShare;
      Row(figure, Format("%.0f", bytes) + Format(" (%.0f%% of a frame)", 100 * bytes / frame_bytes),
          Format("<= %.0f (half a frame)", limit), Verdict(bytes <= limit));
    } else {
      Row(figure, Format("%.0f", bytes));
    }
  }
}

void MemoryRows(const ScreenRuns& runs) {
  const double vm = Median(Pick(runs.velmor_keys, &ScreenRun::peak_kb));
  const double bm = Median(Pick(runs.baseline_start, &ScreenRun::peak_kb));
  Row("Peak resident memory (VmHWM), velmor", Format("%.0f kB", vm));
  Row("Peak resident memory (VmHWM), baseline", Format("%.0f kB", bm));
  Row("  velmor / baseline", Format("%.2fx", vm / bm), Format("<= %.1fx", RatioGoal),
      Verdict(vm / bm <= RatioGoal));
  Row("  of which anonymous (RssAnon), velmor",
      Format("%.0f kB", Median(Pick(runs.velmor_keys, &ScreenRun::anon_kb))));
  Row("  of which anonymous (RssAnon), baseline",
      Format("%.0f kB", Median(Pick(runs.baseline_start, &ScreenRun::anon_kb))));
}

bool CalcTable(const std::string& calc) {
  const std::string requests = MixedRequests(CalcRequests);
  std::vector<double> batch, cpu, start;
  for (int i = 0; i < CalcBatchRuns; ++i) {
    const CalcRun run = TimeRequests(calc, requests, CalcRequests);
    if (!run.ok) {
      Failed(run.error);
      return false;
    }
    batch.push_back(run.ms);
    cpu.push_back(run.cpuMs);
  }
  for (int i = 0; i < CalcStartRuns; ++i) {
    const CalcRun run = TimeOneStart(calc);
    if (!run.ok) {
      Failed(run.error);
      return false;
    }
    start.push_back(run.ms);
  }
  const double batch_ms = Median(batch);
  const double cpu_rate = CalcRequests / (Median(cpu) / 1000);
  const double start_ms = Median(start);
  Row(Format("velmor-calc -, %.0f mixed requests", CalcRequests), WithRange(batch, "%.1f", " ms"));
  Row("  requests per second", Format("%.0f /s", CalcRequests / (batch_ms / 1000)));
  Row("  CPU time of velmor-calc", WithRange(cpu, "%.1f", " ms"));
  Row("  requests per CPU second", Format("%.0f /s", cpu_rate),
      Format(">= %.0f /s", CalcCpuRateGoal), Verdict(cpu_rate >= CalcCpuRateGoal));
  Row("  before the batch rewrite (2026-12-22)", Format("%.0f /s", CalcCpuRateBefore));
  Row("velmor-calc pi, one process start", WithRange(start, "%.2f", " ms"));
  Row("  processes per second", Format("%.0f /s", 1000 / start_ms));
  std::printf("(velmor-calc: medians of %d batches and %d single starts)\n", CalcBatchRuns,
              CalcStartRuns);
  return true;
}

// PairsRequests values spread over the decades, each asked with --pairs;
// awkward ones (17.615, with four digits) beside the plain (4.7k).
std::string PairsBatch(const char* options) {
  std::string all;
  char line[128];
  for (int i = 0; i < PairsRequests; ++i) {
    if (i % 2 == 0) {
      std::snprintf(line, sizeof line, "rcalc %d.%dk --pairs %s\n", 1 + i % 9, i % 10, options);
    } else {
      std::snprintf(line, sizeof line, "rcalc %d%d.%d%d5 --pairs %s\n", 1 + i % 9, i % 7, i % 10,
                    (3 * i) % 10, options);
    }
    all += line;
  }
  return all;
}

// Pi pads of triples over E192, and splitters of 16 ways of triples with
// the worst case over every part.
std::string PartsBatch(bool spread) {
  std::string all;
  char line[128];
  for (int i = 0; i < PairsRequests; ++i) {
    if (spread) {
      std::snprintf(line, sizeof line,
                    "split --ways 16 --z %d --parts triples --spread --tolerance 0.1%%\n",
                    50 + 13 * i);
    } else {
      std::snprintf(line, sizeof line, "pi --loss %d.%d --parts triples --tolerance Exact\n",
                    1 + i % 40, i % 10);
    }
    all += line;
  }
  return all;
}

// The median CPU per request of PairsRuns batches; false when a run failed.
bool PerRequest(const std::string& calc, const std::string& requests, double& median,
                std::vector<double>& perRequest) {
  for (int i = 0; i < PairsRuns; ++i) {
    const CalcRun run = TimeRequests(calc, requests, PairsRequests);
    if (!run.ok) {
      Failed(run.error);
      return false;
    }
    perRequest.push_back(run.cpuMs / PairsRequests);
  }
  median = Median(perRequest);
  return true;
}

bool PairsRows(const std::string& calc) {
  struct Batch {
    std::string figure;
    std::string requests;
    double goalMs;
    double beforeMs;  // 0: no figure before
  };
  const Batch batches[] = {
      {"velmor-calc rcalc --pairs over E192", PairsBatch("--tolerance Exact"), PairsE192GoalMs,
       PairsE192BeforeMs},
      {"velmor-calc rcalc --pairs over E24", PairsBatch("--tolerance 5%"), PairsE24GoalMs,
       PairsE24BeforeMs},
      {"velmor-calc pi --parts triples, E192", PartsBatch(false), PartsPiGoalMs, 0},
      {"velmor-calc split 16 triples --spread", PartsBatch(true), PartsSpreadGoalMs, 0},
  };
  for (const Batch& batch : batches) {
    double median = 0;
    std::vector<double> perRequest;
    if (!PerRequest(calc, batch.requests, median, perRequest)) return false;
    Row(batch.figure, WithRange(perRequest, "%.2f", " ms CPU"), Format("<= %g ms", batch.goalMs),
        Verdict(median <= batch.goalMs));
    if (batch.beforeMs > 0)
      Row("  before the search (2026-12-25)", Format("%.2f ms CPU", batch.beforeMs));
  }
  std::printf(
      "(velmor-calc --pairs and --parts: medians of %d batches of %d requests, per request)\n",
      PairsRuns, PairsRequests);
  return true;
}

bool Taken(const ScreenRun& run) {
  if (!run.ok) Failed(run.error);
  return run.ok;
}

void ShowTimes(const ScreenRuns& runs) {
  std::printf("Start to first full frame, ms, run by run (velmor, baseline):\n");
  for (std::size_t i = 0; i < runs.velmor_start.size(); ++i)
    std::printf("  %6.2f  %6.2f\n", runs.velmor_start[i].first_frame_ms,
                runs.baseline_start[i].first_frame_ms);
  std::printf("\n");
}

int Run(const Options& options) {
  if (options.calcOnly) return CalcTable(options.calc) && PairsRows(options.calc) ? 0 : 1;
  // One run of each first, not counted, so neither pays for a cold page cache.
  const ScreenRun warm = RunVelmor(options.velmor, true);
  if (!Taken(warm) || !Taken(RunBaseline(options.baseline))) return 1;
  if (options.show) Show(warm);

  ScreenRuns runs;
  // Alternated, so that a busy moment of the machine falls on both.
  for (int i = 0; i < options.runs; ++i) {
    runs.velmor_start.push_back(RunVelmor(options.velmor, false));
    runs.baseline_start.push_back(RunBaseline(options.baseline));
    if (!Taken(runs.velmor_start.back()) || !Taken(runs.baseline_start.back())) return 1;
  }
  for (int i = 0; i < KeyRuns; ++i) {
    runs.velmor_keys.push_back(RunVelmor(options.velmor, true));
    if (!Taken(runs.velmor_keys.back())) return 1;
  }
  if (options.show) ShowTimes(runs);

  std::printf(
      "Velmor benchmark: medians of %d start-ups of each program and %d runs of the keys,\n"
      "in an 80x25 pseudo-terminal with TERM=xterm-256color\n\n",
      options.runs, KeyRuns);
  Row("Figure", "Measured (min-max)", "Goal", "Result");
  Row(std::string(40, '-'), std::string(26, '-'), std::string(22, '-'), "------");
  FrameRows(runs);
  KeyRows(runs);
  MemoryRows(runs);
  return CalcTable(options.calc) && PairsRows(options.calc) ? 0 : 1;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  bench::Options options;
  if (!bench::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: velmor_bench [--runs N (at least %d)] [--show] [--velmor PATH]\n"
                 "                    [--baseline PATH] [--calc PATH] [--calc-only]\n",
                 bench::LeastRuns);
    return 2;
  }
  return bench::Run(options);
}
