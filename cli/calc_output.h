#pragma once
// velmor-calc's two forms of an answer: lines of key=value words for people
// and grep, and one JSON object on one line for programs. Both append to an
// output buffer and read the answer's figures from the same lists.
#include <string>
#include <string_view>

#include "cli/calc_answer.h"
#include "cli/output_buffer.h"

namespace cli {

// The text of --version; --help's is CalcUsageText (calc_request.h).
extern const char* const CalcVersionText;

// A JSON string literal, quotes included. Control characters are escaped and
// bytes that are no valid UTF-8 become U+FFFD, so the result is always valid.
void AppendJsonString(OutputBuffer& out, std::string_view text);

// The answer as one JSON object and a line end.
void AppendJsonAnswer(OutputBuffer& out, const CalcAnswer& answer);

// The lines of an answer with results; nothing for a refusal or usage error,
// which go to standard error as ErrorLine.
void AppendTextAnswer(OutputBuffer& out, const CalcAnswer& answer);

// "velmor-calc: ", "line N: " when line is above 0, the message and a line end.
void AppendErrorLine(OutputBuffer& out, int line, std::string_view message);

}  // namespace cli
