#pragma once
// The one record of worksheet inputs and results, and what is on display.
#include <array>
#include <string>
#include <utility>

#include "core/networks/network_kind.h"

namespace worksheets {

struct Worksheet {
  // Inputs, with their start values.
  double Ri = 50;     // ohm
  double Ro = 50;     // ohm
  double LossDb = 3;  // dB
  double PadRi = 75;  // ohm
  double PadRo = 50;  // ohm
  double Vplus = 15;  // volt
  double Vminus = 0;  // volt
  double Vout = 5;    // volt
  double Ibias = 10;  // milliampere
  double Rs = 1;      // kilohm
  // Of velmor-calc's bridged-T pad and splitter, which no worksheet shows.
  double Z = 50;    // ohm
  double Ways = 2;  // outputs of the splitter, a whole number
  // Results. R4 is the bridged-T pad's shunt; no worksheet has one.
  double R1 = 0, R2 = 0, R3 = 0, R4 = 0;  // ohm
  double PadLossDb = 0;
  // Texts of at most 7 characters.
  std::string PadLossText;
  std::string R1Eng, R2Eng, R3Eng, R4Eng;
  std::string R1Shown, R2Shown, R3Shown, R4Shown;
  // The ohms a shown text reads where a series value gave it, 0 otherwise.
  double R1ShownOhms = 0, R2ShownOhms = 0, R3ShownOhms = 0, R4ShownOhms = 0;
  std::string R1Field, R2Field, R3Field;
};

// The inputs above, for code that starts or copies them apart from the results.
inline constexpr std::array<double Worksheet::*, 12> InputMembers = {
    &Worksheet::Ri,    &Worksheet::Ro,    &Worksheet::LossDb, &Worksheet::PadRi,
    &Worksheet::PadRo, &Worksheet::Vplus, &Worksheet::Vminus, &Worksheet::Vout,
    &Worksheet::Ibias, &Worksheet::Rs,    &Worksheet::Z,      &Worksheet::Ways};

// The members of one resistor's results: R1 to R4 by number - 1. Only the
// worksheets' three have an entry field.
struct ResultSlot {
  double Worksheet::*ohms;
  std::string Worksheet::*eng;
  std::string Worksheet::*shown;
  double Worksheet::*shownOhms;
  std::string Worksheet::*field;  // nullptr for R4
};
inline constexpr std::array<ResultSlot, 4> ResultSlots = {{
    {&Worksheet::R1, &Worksheet::R1Eng, &Worksheet::R1Shown, &Worksheet::R1ShownOhms,
     &Worksheet::R1Field},
    {&Worksheet::R2, &Worksheet::R2Eng, &Worksheet::R2Shown, &Worksheet::R2ShownOhms,
     &Worksheet::R2Field},
    {&Worksheet::R3, &Worksheet::R3Eng, &Worksheet::R3Shown, &Worksheet::R3ShownOhms,
     &Worksheet::R3Field},
    {&Worksheet::R4, &Worksheet::R4Eng, &Worksheet::R4Shown, &Worksheet::R4ShownOhms, nullptr},
}};
constexpr const ResultSlot& SlotOf(int resistor) {
  return ResultSlots[static_cast<std::size_t>(resistor - 1)];
}

namespace detail {
template <std::size_t... I>
void CopyInputs(Worksheet& to, const Worksheet& from, std::index_sequence<I...>) {
  ((to.*InputMembers[I] = from.*InputMembers[I]), ...);
}
}  // namespace detail

// The inputs of from into to, the results of to left as they are.
inline void CopyInputs(Worksheet& to, const Worksheet& from) {
  detail::CopyInputs(to, from, std::make_index_sequence<InputMembers.size()>());
}

constexpr std::size_t ResultTextMax = 7;

extern Worksheet Sheet;

extern NetworkKind ShownNetwork;   // the worksheet on display
extern std::string NetworkTag;     // at most 5 characters
extern int ToleranceClass;         // 0 exact, 1 E192, 2 E96, 3 E24, 4 E12
extern std::string ToleranceText;  // at most 5 characters
extern std::string ExactLegend;    // "* = exact value" or empty

constexpr std::size_t TagTextMax = 5;

}  // namespace worksheets
