#pragma once
// Every input of the networks once: the record member it lives in, its name
// and the range it takes, in the worksheet's entry field and in velmor-calc
// alike. The start values are the record's own (Worksheet{}); networks that
// name one member share that input, as the pads share Ri, Ro and the loss.
#include <array>
#include <string_view>

#include "core/networks/worksheet.h"

namespace worksheets {

struct InputInfo {
  double Worksheet::*member;
  std::string_view name;  // as the refusals name it: "Ri", "Z", ...
  double minimum, maximum;
  bool whole = false;  // whole numbers only
};

constexpr int MinWays = 2, MaxWays = 16;

inline constexpr std::array<InputInfo, InputMembers.size()> Inputs = {{
    {&Worksheet::Ri, "Ri", 0, 100000},
    {&Worksheet::Ro, "Ro", 0, 100000},
    {&Worksheet::LossDb, "Loss", 0, 100},
    {&Worksheet::PadRi, "Ri", 0, 100000},
    {&Worksheet::PadRo, "Ro", 0, 100000},
    {&Worksheet::Vplus, "V+", -1000, 1000},
    {&Worksheet::Vminus, "V-", -1000, 1000},
    {&Worksheet::Vout, "Vo", -1000, 1000},
    {&Worksheet::Ibias, "Ibias", -1000000, 1000000},
    {&Worksheet::Rs, "Rs", 0, 10000},
    // Z takes the range of the pads' Ri; the splitter has 2 to 16 outputs.
    {&Worksheet::Z, "Z", 0, 100000},
    {&Worksheet::Ways, "Ways", MinWays, MaxWays, true},
}};

// The entry of an input member; every member of InputMembers has one.
constexpr const InputInfo& InputOf(double Worksheet::*member) {
  for (const InputInfo& input : Inputs)
    if (input.member == member) return input;
  return Inputs[0];
}

}  // namespace worksheets
