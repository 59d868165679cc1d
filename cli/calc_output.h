#pragma once
// velmor-calc's two forms of an answer: lines of key=value words for people
// and grep, and one JSON object on one line for programs.
#include <optional>
#include <ostream>
#include <string>

#include "cli/calc_answer.h"

namespace cli {

// The text of --help and of --version.
extern const char* const CalcUsageText;
extern const char* const CalcVersionText;

// A JSON string literal, quotes included. Control characters are escaped and
// bytes that are no valid UTF-8 become U+FFFD, so the result is always valid.
std::string JsonString(const std::string& text);
// The shortest text that reads back as the same double; null for NaN and
// infinity, which JSON cannot hold.
std::string JsonNumber(double value);
std::string JsonNumber(const std::optional<double>& value);

// The answer as one JSON object and a line end.
void WriteJsonAnswer(const CalcAnswer& answer, std::ostream& out);

// Results go to out; a refusal or usage error goes to err as one line, after
// "velmor-calc: " and where (such as "line 3: "), which may be empty.
void WriteTextAnswer(const CalcAnswer& answer, const std::string& where, std::ostream& out,
                     std::ostream& err);

}  // namespace cli
