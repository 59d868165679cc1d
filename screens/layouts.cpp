/*
 * Describes seven worksheets as compile-time tables: schematic rows made of runs of cells, input
 * fields and result texts, placed by offsets from a common origin. Fields are named by pointers to
 * Worksheet members, so the tables hold no values and need a Worksheet to be read through. Layout
 * packs the parts into one fixed-size record, and LayoutOf finds it by network kind. Several
 * worksheets share rows and input specs, so moving a cell can affect more than one.
 */
#include "screens/layouts.h"

#include <tuple>

namespace worksheets {

namespace {

using W = Worksheet;

// Rows shared by several schematics.
constexpr SchematicRow PiTop{-2,
                             {Rep(Wire, 4), Rep(TeeDown, 1), Rep(Wire, 2), Rep(Body, 5),
                              Rep(Wire, 2), Rep(TeeDown, 1), Rep(Wire, 4)}};
// PiTop starts at -2, so its tees fall in columns 2 (-2 + 4) and 12 (-2 + 14); the branches must
// stand in the same two columns to join them.
constexpr SchematicRow PiBranch{2, {Rep(Branch, 1), Rep(Blank, 9), Rep(Branch, 1)}};
constexpr SchematicRow PiBody{1, {Rep(Body, 3), Rep(Blank, 7), Rep(Body, 3)}};
constexpr SchematicRow PiBottom{
    -2, {Rep(Wire, 4), Rep(TeeUp, 1), Rep(Wire, 9), Rep(TeeUp, 1), Rep(Wire, 4)}};
constexpr SchematicRow OBottom{-2,
                               {Rep(Wire, 4), Rep(TeeUp, 1), Rep(Wire, 2), Rep(Body, 5),
                                Rep(Wire, 2), Rep(TeeUp, 1), Rep(Wire, 4)}};

constexpr SchematicRow TTop{-2,
                            {Rep(Wire, 3), Rep(Body, 5), Rep(Wire, 2), Rep(TeeDown, 1),
                             Rep(Wire, 2), Rep(Body, 5), Rep(Wire, 3)}};
constexpr SchematicRow TBranch{0, {Rep(Blank, 8), Rep(Branch, 1)}};
// The two body rows differ only in where they start: -2 + 9 and -1 + 8 both give column 7, so the
// halves line up under the tee in column 8.
constexpr SchematicRow TBody1{-2, {Rep(Blank, 9), Rep(Body, 3)}};
constexpr SchematicRow TBody2{-1, {Rep(Blank, 8), Rep(Body, 3)}};
constexpr SchematicRow TBottom{-2, {Rep(Wire, 10), Rep(TeeUp, 1), Rep(Wire, 10)}};
constexpr SchematicRow HBottom{-2,
                               {Rep(Wire, 3), Rep(Body, 5), Rep(Wire, 2), Rep(TeeUp, 1),
                                Rep(Wire, 2), Rep(Body, 5), Rep(Wire, 3)}};

// The tee is in column 12. VdivLayout reuses the branch and body rows below, so VdivTop must keep
// its tee in that column as well.
constexpr SchematicRow MinTop{
    0, {Rep(Wire, 5), Rep(Body, 5), Rep(Wire, 2), Rep(TeeDown, 1), Rep(Wire, 4)}};
constexpr SchematicRow MinBranch{2, {Rep(Blank, 10), Rep(Branch, 1)}};
constexpr SchematicRow MinBody1{0, {Rep(Blank, 11), Rep(Body, 3)}};
constexpr SchematicRow MinBody2{1, {Rep(Blank, 10), Rep(Body, 3)}};
constexpr SchematicRow MinBottom{0, {Rep(Wire, 12), Rep(TeeUp, 1), Rep(Wire, 4)}};

constexpr SchematicRow VdivTop{-1,
                               {Txt("V+ "), Rep(Wire, 3), Rep(Body, 5), Rep(Wire, 2),
                                Rep(TeeDown, 1), Rep(Wire, 2), Txt(" Vo")}};
constexpr SchematicRow VdivBottom{13, {Txt("V-")}};

// The label fills columns -4 to -1, wire and body follow, and the tee lands in column 9, where the
// branch rows and the bodies at 8 to 10 meet it.
constexpr SchematicRow RdivTop{-4,
                               {Txt("Vin "), Rep(Wire, 3), Rep(Body, 4), Rep(Wire, 2),
                                Rep(TeeDown, 1), Rep(Wire, 2), Txt(" <-- Rs")}};
constexpr SchematicRow RdivBranch{-1, {Rep(Blank, 10), Rep(Branch, 1)}};
constexpr SchematicRow RdivBody1{-3, {Rep(Blank, 11), Rep(Body, 3)}};
constexpr SchematicRow RdivBody2{-2, {Rep(Blank, 10), Rep(Body, 3)}};
constexpr SchematicRow RdivBottom{8, {Txt("Gnd")}};

// An offset from the worksheet origin: columns right, rows down.
struct At {
  int dx = 0, dy = 0;
};

constexpr InputSpec Input(double W::*value, std::string_view prompt, At promptAt, At fieldAt,
                          std::string_view picture, int decimals = 0) {
  return {value, prompt, promptAt.dx, promptAt.dy, fieldAt.dx, fieldAt.dy, picture, decimals};
}

// Pi, T, O and H all use these three specs and so edit the same Worksheet members: a value typed
// on one carries over to the others.
constexpr InputSpec RiInput = Input(&W::Ri, "<-- Ri", {-4, 8}, {6, 8}, "9999");
constexpr InputSpec RoInput = Input(&W::Ro, "Ro -->", {13, 9}, {6, 9}, "9999");
constexpr InputSpec LossInput = Input(&W::LossDb, "Loss (dB) ", {-4, 10}, {6, 10}, "99.9", 1);

// One table of texts for the three voltage prompts on consecutive rows.
constexpr std::array<std::string_view, 3> VoltagePrompts{"V+ (V)", "V- (V)", "Vo (V)"};

// A resistor's text of five cells beside its body, dx its column.
constexpr ResultSpec Above(std::string W::*text, int dx) {
  // The schematic takes rows 0 to 5, so -1 is the row above it and the 6 in Below the row under
  // it.
  return {text, {}, 0, 0, dx, -1, 5, true};
}
constexpr ResultSpec Below(std::string W::*text, int dx) {
  return {text, {}, 0, 0, dx, 6, 5, true};
}
constexpr ResultSpec LeftOf(std::string W::*text, int dx) {
  return {text, {}, 0, 0, dx, 3, 5, true};
}
constexpr ResultSpec RightOf(std::string W::*text, int dx) {
  return {text, {}, 0, 0, dx, 3, 5, false};
}
// A result with a prompt of its own, of five cells.
constexpr ResultSpec Labelled(std::string W::*text, std::string_view prompt, At promptAt,
                              At fieldAt) {
  return {text, prompt, promptAt.dx, promptAt.dy, fieldAt.dx, fieldAt.dy, 5, false};
}
// A divider's resistor text, of eight cells: above its body, growing left,
// or right of it.
constexpr ResultSpec WideAbove(std::string W::*text, int dx) {
  return {text, {}, 0, 0, dx, -1, 8, true};
}
constexpr ResultSpec WideRightOf(std::string W::*text, int dx) {
  return {text, {}, 0, 0, dx, 3, 8, false};
}

// How the inputs of a worksheet take what is typed.
enum class Typing { FromLeft, RightJustified };

template <std::size_t Inputs, std::size_t Results>
constexpr WorksheetLayout Layout(NetworkKind kind, Typing typing, std::array<SchematicRow, 6> rows,
                                 const InputSpec (&inputs)[Inputs],
                                 const ResultSpec (&results)[Results]) {
  WorksheetLayout layout{kind, typing == Typing::RightJustified, rows};
  // There is room for four inputs and five results, which Vdiv and H use up; a longer list needs
  // larger arrays in WorksheetLayout.
  static_assert(Inputs <= std::tuple_size<decltype(layout.inputs)>::value, "room for the inputs");
  static_assert(Results <= std::tuple_size<decltype(layout.results)>::value,
                "room for the results");
  for (std::size_t i = 0; i < Inputs; ++i) layout.inputs[i] = inputs[i];
  for (std::size_t i = 0; i < Results; ++i) layout.results[i] = results[i];
  // Slots past the count keep null member pointers, so readers must stop at the count.
  layout.inputCount = static_cast<int>(Inputs);
  layout.resultCount = static_cast<int>(Results);
  return layout;
}

// R3Field belongs to the top body here, while in T it belongs to the stem. Column -5 gives the
// left text cells -5 to -1, one blank away from the body that starts at 1.
constexpr WorksheetLayout PiLayout =
    Layout(NetworkKind::Pi, Typing::FromLeft, {PiTop, PiBranch, PiBody, PiBody, PiBranch, PiBottom},
           {RiInput, RoInput, LossInput},
           {Above(&W::R3Field, 5), LeftOf(&W::R1Field, -5), RightOf(&W::R2Field, 15)});

constexpr WorksheetLayout TLayout =
    Layout(NetworkKind::T, Typing::FromLeft, {TTop, TBranch, TBody1, TBody2, TBranch, TBottom},
           {RiInput, RoInput, LossInput},
           {Above(&W::R1Field, 1), Above(&W::R2Field, 11), RightOf(&W::R3Field, 11)});

// The loss is a result here, not an input. The inputs bind to PadRi and PadRo, so typing on this
// worksheet leaves the Ri and Ro of the others alone.
constexpr WorksheetLayout MinLayout =
    Layout(NetworkKind::Min, Typing::RightJustified,
           {MinTop, MinBranch, MinBody1, MinBody2, MinBranch, MinBottom},
           {Input(&W::PadRi, "<-- Ri", {-4, 9}, {6, 9}, "9999"),
            Input(&W::PadRo, "Ro -->", {13, 10}, {6, 10}, "9999")},
           {Labelled(&W::PadLossText, "Loss (dB):", {-4, 6}, {8, 6}), Above(&W::R1Field, 5),
            RightOf(&W::R3Field, 15)});

constexpr WorksheetLayout OLayout =
    Layout(NetworkKind::O, Typing::FromLeft, {PiTop, PiBranch, PiBody, PiBody, PiBranch, OBottom},
           {RiInput, RoInput, LossInput},
           {Above(&W::R3Field, 5), LeftOf(&W::R1Field, -5), RightOf(&W::R2Field, 15),
            Below(&W::R3Field, 5)});

// R1Field and R2Field each appear twice, above the top bodies and below the bottom ones, so one
// text labels both resistors of a pair.
constexpr WorksheetLayout HLayout =
    Layout(NetworkKind::H, Typing::FromLeft, {TTop, TBranch, TBody1, TBody2, TBranch, HBottom},
           {RiInput, RoInput, LossInput},
           {Above(&W::R1Field, 1), Above(&W::R2Field, 11), RightOf(&W::R3Field, 11),
            Below(&W::R1Field, 1), Below(&W::R2Field, 11)});

// The loss binds to LossDb as LossInput does, so it is the same number as on Pi, T, O and H, only
// placed elsewhere and right-justified.
constexpr WorksheetLayout RdivLayout =
    Layout(NetworkKind::Rdiv, Typing::RightJustified,
           {RdivTop, RdivBranch, RdivBody1, RdivBody2, RdivBranch, RdivBottom},
           {Input(&W::LossDb, "Loss (dB) ", {-4, 8}, {10, 8}, "99.9", 1),
            Input(&W::Rs, "Rs (kOhms)", {-4, 9}, {7, 9}, "#######", 3)},
           {WideAbove(&W::R1Field, 2), WideRightOf(&W::R3Field, 12)});

constexpr WorksheetLayout VdivLayout =
    Layout(NetworkKind::Vdiv, Typing::RightJustified,
           {VdivTop, MinBranch, MinBody1, MinBody2, MinBranch, VdivBottom},
           {Input(&W::Vplus, VoltagePrompts[0], {-1, 7}, {6, 7}, "#######", 5),
            Input(&W::Vminus, VoltagePrompts[1], {-1, 8}, {6, 8}, "#######", 5),
            Input(&W::Vout, VoltagePrompts[2], {-1, 9}, {6, 9}, "#######", 5),
            Input(&W::Ibias, "I (mA)", {-1, 10}, {6, 10}, "#######", 5)},
           {WideAbove(&W::R1Field, 5), WideRightOf(&W::R3Field, 15)});

constexpr std::array<const WorksheetLayout*, 7> Layouts{
    &PiLayout, &TLayout, &MinLayout, &OLayout, &HLayout, &RdivLayout, &VdivLayout};

}  // namespace

// The search goes by kind, so the order of Layouts does not matter. The tables have static
// storage, so the returned pointer stays valid for the whole run.
const WorksheetLayout* LayoutOf(NetworkKind networkKind) {
  for (const WorksheetLayout* layout : Layouts)
    if (layout->kind == networkKind) return layout;
  return nullptr;
}

}  // namespace worksheets
