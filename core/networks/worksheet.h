#pragma once
// The one record of worksheet inputs and results, and what is on display.
#include <array>
#include <string>
#include <utility>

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
  // Results.
  double R1 = 0, R2 = 0, R3 = 0;  // ohm
  double PadLossDb = 0;
  // Texts of at most 7 characters.
  std::string PadLossText;
  std::string R1Eng, R2Eng, R3Eng;
  std::string R1Shown, R2Shown, R3Shown;
  // The ohms a shown text reads where a series value gave it, 0 otherwise.
  double R1ShownOhms = 0, R2ShownOhms = 0, R3ShownOhms = 0;
  std::string R1Field, R2Field, R3Field;
};

// The inputs above, for code that starts or copies them apart from the results.
inline constexpr std::array<double Worksheet::*, 10> InputMembers = {
    &Worksheet::Ri,    &Worksheet::Ro,     &Worksheet::LossDb, &Worksheet::PadRi, &Worksheet::PadRo,
    &Worksheet::Vplus, &Worksheet::Vminus, &Worksheet::Vout,   &Worksheet::Ibias, &Worksheet::Rs};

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

enum NetworkKindValue {
  KindPi = 0,
  KindT = 1,
  KindMin = 2,
  KindO = 3,
  KindH = 4,
  KindRdiv = 5,
  KindVdiv = 6
};
constexpr int NetworkKindCount = 7;

extern int NetworkKind;            // 0..6
extern std::string NetworkTag;     // at most 5 characters
extern int ToleranceClass;         // 0 exact, 1 E192, 2 E96, 3 E24, 4 E12
extern std::string ToleranceText;  // at most 5 characters
extern std::string ExactLegend;    // "* = exact value" or empty

constexpr std::size_t TagTextMax = 5;

}  // namespace worksheets
