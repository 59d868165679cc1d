#include "cli/calc_cli.h"

#include <algorithm>

#include "cli/calc_answer.h"
#include "cli/calc_output.h"
#include "cli/calc_request.h"

namespace cli {

namespace {

bool AsksForJson(const std::vector<std::string>& words, const CalcRequest& base) {
  return base.json || std::find(words.begin(), words.end(), "--json") != words.end();
}

void ReportUsage(const std::string& message, bool json, const std::string& where, std::ostream& out,
                 std::ostream& err) {
  const CalcAnswer answer = UsageAnswer(message);
  if (json) {
    WriteJsonAnswer(answer, out);
  } else {
    WriteTextAnswer(answer, where, out, err);
  }
}

int Answer(const CalcRequest& request, const std::string& where, std::ostream& out,
           std::ostream& err) {
  if (request.help) {
    out << CalcUsageText;
    return StatusResults;
  }
  if (request.version) {
    out << CalcVersionText;
    return StatusResults;
  }
  const CalcAnswer answer = AnswerRequest(request);
  if (request.json) {
    WriteJsonAnswer(answer, out);
  } else {
    WriteTextAnswer(answer, where, out, err);
  }
  return answer.status;
}

// A bad line is answered where its answer would have gone, so that with
// --json every line gets its one object.
int AnswerLine(const std::vector<std::string>& words, const CalcRequest& base,
               const std::string& where, std::ostream& out, std::ostream& err) {
  const ParsedRequest parsed = ParseRequest(words, base);
  const bool json = AsksForJson(words, base);
  if (!parsed.error.empty()) {
    ReportUsage(parsed.error, json, where, out, err);
    return StatusUsage;
  }
  if (parsed.request.fromStdin) {
    ReportUsage("- cannot stand on a request line", json, where, out, err);
    return StatusUsage;
  }
  // Their plain text would break the one JSON object a line.
  if (parsed.request.help || parsed.request.version) {
    ReportUsage("--help and --version belong on the command line", json, where, out, err);
    return StatusUsage;
  }
  return Answer(parsed.request, where, out, err);
}

int AnswerLines(const CalcRequest& base, std::istream& in, std::ostream& out, std::ostream& err) {
  int worst = StatusResults;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> words = RequestWords(line);
    if (words.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    worst = std::max(worst, AnswerLine(words, base, where, out, err));
    // A script that writes a request and waits for its answer gets it now.
    out.flush();
    err.flush();
  }
  return worst;
}

}  // namespace

std::vector<std::string> RequestWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  if (!words.empty() && words.front()[0] == '#') words.clear();
  return words;
}

int RunCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  const ParsedRequest parsed = ParseRequest(args, CalcRequest{});
  if (!parsed.error.empty()) {
    // The same object a request line with this error gets, wherever --json stands.
    ReportUsage(parsed.error, AsksForJson(args, CalcRequest{}), "", out, err);
    return StatusUsage;
  }
  if (parsed.request.fromStdin) return AnswerLines(parsed.request, in, out, err);
  return Answer(parsed.request, "", out, err);
}

}  // namespace cli
