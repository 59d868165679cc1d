#pragma once
// The checks a number field makes when it is left, and the text it shows for
// a value: pure functions, below the screens (the fuzzers and velmor-calc's
// core use them without any terminal).
#include <string>

namespace ui {

enum class FieldCheck { Ok, IllegalCharacter, InvalidNumber, OutOfRange };
// Checks text against picture, number format and range; on Ok stores the number in value.
FieldCheck CheckNumberField(const std::string& picture, const std::string& text, double minimum,
                            double maximum, double& value);
// The message that tells what a check found: "Illegal character entered." and
// so on; empty for Ok.
const char* FieldCheckMessage(FieldCheck check);
// The text a number field shows for a value.
std::string FormatNumberField(const std::string& picture, int decimals, bool rightJustify,
                              double value);

}  // namespace ui
