#pragma once
// The figures of an answer as key/value lists, which the JSON writer and the
// text writer both read: a figure is named once here, with its key in each
// form. Nothing is allocated; texts point into the answer.
#include <array>
#include <cstddef>
#include <string_view>

#include "cli/calc_answer.h"
#include "cli/text_ref.h"

namespace cli {

// Filled only through FigureList, which sets every member; left without
// initialisers so that a list of them costs nothing to make.
struct Figure {
  TextRef jsonKey;
  TextRef textKey;
  bool present;  // false: null in JSON; in the text absentText, or left out
  bool isText;
  double number;
  TextRef text;
  TextRef absentText;
};

struct FigureList {
  bool present = true;  // false: the list is null in JSON and has no text line
  std::array<Figure, 8> items;
  std::size_t count = 0;

  void Number(std::string_view jsonKey, std::string_view textKey, double number);
  void Number(std::string_view key, double number);  // the same key in both forms
  void Text(std::string_view jsonKey, std::string_view textKey, std::string_view text);
  // An absent figure: null in JSON; in the text absentText, or left out when empty.
  void Absent(std::string_view jsonKey, std::string_view textKey, std::string_view absentText = {});
  const Figure* begin() const { return items.data(); }
  const Figure* end() const { return items.data() + count; }
};

// The request's inputs: the options of its network, or rcalc's value.
FigureList InputFigures(const CalcAnswer& answer);
// The minimum-loss pad's own loss.
FigureList PadLossFigures(const CalcAnswer& answer);
// rcalc: the four standard values and the one the tolerance shows, then the noise.
FigureList SeriesFigures(const CalcAnswer& answer);
FigureList NoiseFigures(const CalcAnswer& answer);
// One resistor, after its name and role.
FigureList ResistorFigures(const ResistorAnswer& resistor);
// What the built network achieves, and the power in its resistors: absent
// for a network without them.
FigureList AchievedFigures(const CalcAnswer& answer);
FigureList PowerFigures(const CalcAnswer& answer);
// Whether the JSON achieved object has a power_w key (null without --power).
bool HasPowerKey(const CalcAnswer& answer);

}  // namespace cli
