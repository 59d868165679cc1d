#pragma once
// A SPICE subcircuit of a built network: one element per physical part, its
// value in 17 significant digits, so that a simulator reads back the double.
#include <string>
#include <string_view>
#include <vector>

#include "core/values/resistor_combinations.h"

namespace worksheets {

// One physical resistor of the circuit between nodes a and b, built as its
// combination (a single value is one part, a pair two, a triple three).
struct NetlistResistor {
  std::string name;  // "R1", "R3P", "R1O2": the element names start with it
  std::string a, b;
  values::Combination build;
};

// ".subckt NAME PORTS", the comment lines ("* " before each), the elements,
// ".ends"; the parts of a combination joined through nodes of their own,
// named after the resistor.
std::string SubcircuitText(std::string_view name, const std::vector<std::string>& ports,
                           const std::vector<std::string>& comments,
                           const std::vector<NetlistResistor>& resistors);

}  // namespace worksheets
