/*
 * Turns a finished answer into short lists of named figures, which the writers then walk without
 * knowing the calculation behind them. The builders return their lists by value, but the texts in
 * them are views, so the answer must outlive the list. A figure that cannot be given stays in its
 * list as absent, which keeps its key in the JSON; a whole group that does not apply clears the
 * list's present flag instead.
 */
#include "cli/calc_figures.h"

namespace cli {

// Fills the next free slot and moves count on. Callers must stay within the 8 slots of items, as
// count is not compared with them here.
void FigureList::Number(std::string_view jsonKey, std::string_view textKey, double number) {
  items[count++] = Figure{jsonKey, textKey, true, false, number, {}, {}};
}

void FigureList::Number(std::string_view key, double number) {
  Number(key, key, number);
}

void FigureList::Text(std::string_view jsonKey, std::string_view textKey, std::string_view text) {
  items[count++] = Figure{jsonKey, textKey, true, true, 0, text, {}};
}

void FigureList::Absent(std::string_view jsonKey, std::string_view textKey,
                        std::string_view absentText) {
  items[count++] = Figure{jsonKey, textKey, false, false, 0, {}, absentText};
}

namespace {

// A return loss is absent where the port matches.
void ReturnLoss(FigureList& list, std::string_view key, const std::optional<double>& db) {
  // An absent loss still shows in the text, as return_loss_in_db=matched, where the other absent
  // figures here are left out.
  if (db) {
    list.Number(key, key, *db);
  } else {
    list.Absent(key, key, "matched");
  }
}

// A figure that is there, or absent in both forms.
void NumberIf(FigureList& list, bool present, std::string_view jsonKey, std::string_view textKey,
              double number) {
  if (present) {
    list.Number(jsonKey, textKey, number);
  } else {
    list.Absent(jsonKey, textKey);
  }
}

void TextIf(FigureList& list, bool present, std::string_view jsonKey, std::string_view textKey,
            std::string_view text) {
  if (present) {
    list.Text(jsonKey, textKey, text);
  } else {
    list.Absent(jsonKey, textKey);
  }
}

bool Refused(const CalcAnswer& answer) {
  return answer.status != StatusResults;
}

// The power figure of resistor n and its keys, by n; no network with a power
// figure has an R4.
struct PowerKeys {
  std::string_view json, text;
  double worksheets::PadPowers::*watts;
};
// Indexed by resistor number, so slot 0 is filler. The null watts in slots 0 and 4 makes
// PowerFigures pass over such a resistor. A number above 4 would read past the table.
constexpr std::array<PowerKeys, 5> PowerKeysOf = {{
    {},
    {"R1", "R1_w", &worksheets::PadPowers::R1Watts},
    {"R2", "R2_w", &worksheets::PadPowers::R2Watts},
    {"R3", "R3_w", &worksheets::PadPowers::R3Watts},
    {},
}};

}  // namespace

FigureList InputFigures(const CalcAnswer& answer) {
  FigureList list;
  const CalcRequest& request = answer.request;
  if (request.kind == RequestKind::Rcalc) {
    list.Text("value", "value", request.value);
    return list;
  }
  const worksheets::NetworkInfo* network = RequestNetwork(request);
  // Without a network the list is empty yet still present, so JSON gets {} and not null.
  if (network == nullptr) return list;
  // A network picked among those of its word says which it is first.
  const worksheets::CalcChoice& choice = network->calc.choice;
  // The choice and the options share the list's 8 slots, so a network with a choice has room for 7
  // options.
  if (!choice.key.empty()) list.Text(choice.key, choice.key, choice.text);
  for (const worksheets::NetworkOption& option : network->calc.options) {
    const std::optional<double> value = OptionValue(request, option);
    NumberIf(list, value.has_value(), option.key, option.key, value.value_or(0));
  }
  return list;
}

FigureList PadLossFigures(const CalcAnswer& answer) {
  FigureList list;
  const worksheets::NetworkInfo* network = RequestNetwork(answer.request);
  list.present = network != nullptr && network->design.lossIsResult;
  if (!list.present) return list;
  const bool ok = !Refused(answer);
  // The JSON keys stand directly in the answer's object and so need full names; the text line
  // already starts with pad_loss, which makes db and text enough.
  NumberIf(list, ok, "loss_db", "db", answer.padLossDb);
  TextIf(list, ok, "pad_loss_text", "text", answer.padLossText);
  return list;
}

FigureList SeriesFigures(const CalcAnswer& answer) {
  FigureList list;
  const values::StdValueSet& set = answer.calculator.set;
  const bool ok = !answer.calculator.failed;
  // May be null, in which case just the shown figure is absent and the four series keep their
  // values.
  const std::string* shown = worksheets::SeriesValueOf(set, answer.request.toleranceClass);
  const std::array<std::pair<std::string_view, const std::string*>, 5> series = {
      {{"e192", &set.e192},
       {"e96", &set.e96},
       {"e24", &set.e24},
       {"e12", &set.e12},
       {"shown", shown}}};
  for (const auto& [key, text] : series)
    TextIf(list, ok && text != nullptr, key, key,
           text ? std::string_view(*text) : std::string_view());
  return list;
}

FigureList NoiseFigures(const CalcAnswer& answer) {
  FigureList list;
  const values::CalculatorResult& c = answer.calculator;
  TextIf(list, !c.failed, "noise", "text", c.noiseText);
  NumberIf(list, !c.failed, "noise_volts", "volts", c.noiseVolts);
  return list;
}

FigureList ResistorFigures(const ResistorAnswer& r) {
  FigureList list;
  list.Number("ohms", r.ohms);
  list.Text("eng", "eng", r.eng);
  list.Text("shown", "shown", r.shown);
  list.Number("shown_ohms", r.builtOhms);
  return list;
}

FigureList AchievedFigures(const CalcAnswer& answer) {
  FigureList list;
  if (answer.pad) {
    const worksheets::PadFigures& f = *answer.pad;
    list.Number("rin_ohms", f.RinOhms);
    list.Number("rout_ohms", f.RoutOhms);
    list.Number("loss_db", f.LossDb);
    ReturnLoss(list, "return_loss_in_db", f.ReturnLossInDb);
    ReturnLoss(list, "return_loss_out_db", f.ReturnLossOutDb);
  } else if (answer.resistorDivider) {
    list.Number("loss_db", answer.resistorDivider->LossDb);
    list.Number("rs_ohms", answer.resistorDivider->RsOhms);
  } else if (answer.voltageDivider) {
    list.Number("vout_volts", answer.voltageDivider->VoutVolts);
    list.Number("current_ma", answer.voltageDivider->CurrentMa);
  } else {
    list.present = false;
  }
  return list;
}

FigureList PowerFigures(const CalcAnswer& answer) {
  FigureList list;
  // Resistors 1 and 3, for example, give input, R1, R3 and load; a resistor 4 would add nothing.
  if (answer.padPowers) {
    const worksheets::PadPowers& p = *answer.padPowers;
    list.Number("input", "input_w", p.InputWatts);
    // Each resistor of the answer, in its order.
    for (const ResistorAnswer& r : answer.resistors) {
      const PowerKeys& keys = PowerKeysOf[static_cast<std::size_t>(r.number)];
      if (keys.watts != nullptr) list.Number(keys.json, keys.text, p.*(keys.watts));
    }
    list.Number("load", "load_w", p.LoadWatts);
  } else if (answer.voltageDivider) {
    list.Number("R1", "R1_w", answer.voltageDivider->R1Watts);
    list.Number("R3", "R3_w", answer.voltageDivider->R3Watts);
  } else {
    list.present = false;
  }
  return list;
}

// Tests pad and not padPowers: a pad worked out without powers keeps its power_w key, with null
// from a PowerFigures list that is not present. A resistor divider has no such key at all.
bool HasPowerKey(const CalcAnswer& answer) {
  return answer.pad.has_value() || answer.voltageDivider.has_value();
}

}  // namespace cli
