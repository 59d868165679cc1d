#pragma once
// What velmor-calc's tests reach of its JSON writer beyond the answers.
#include <optional>
#include <string>

namespace cli::testing {

// AppendJsonString as a text of its own.
std::string JsonString(const std::string& text);
// The shortest text that reads back as the same double; null for NaN and
// infinity, which JSON cannot hold.
std::string JsonNumber(double value);
std::string JsonNumber(const std::optional<double>& value);

}  // namespace cli::testing
