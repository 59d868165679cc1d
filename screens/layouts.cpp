#include "screens/layouts.h"

namespace worksheets {

namespace {

using W = Worksheet;

// Rows shared by several schematics.
constexpr SchematicRow PiTop{-2,
                             {Rep(Wire, 4), Rep(TeeDown, 1), Rep(Wire, 2), Rep(Body, 5),
                              Rep(Wire, 2), Rep(TeeDown, 1), Rep(Wire, 4)}};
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
constexpr SchematicRow TBody1{-2, {Rep(Blank, 9), Rep(Body, 3)}};
constexpr SchematicRow TBody2{-1, {Rep(Blank, 8), Rep(Body, 3)}};
constexpr SchematicRow TBottom{-2, {Rep(Wire, 10), Rep(TeeUp, 1), Rep(Wire, 10)}};
constexpr SchematicRow HBottom{-2,
                               {Rep(Wire, 3), Rep(Body, 5), Rep(Wire, 2), Rep(TeeUp, 1),
                                Rep(Wire, 2), Rep(Body, 5), Rep(Wire, 3)}};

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

constexpr SchematicRow RdivTop{-4,
                               {Txt("Vin "), Rep(Wire, 3), Rep(Body, 4), Rep(Wire, 2),
                                Rep(TeeDown, 1), Rep(Wire, 2), Txt(" <-- Rs")}};
constexpr SchematicRow RdivBranch{-1, {Rep(Blank, 10), Rep(Branch, 1)}};
constexpr SchematicRow RdivBody1{-3, {Rep(Blank, 11), Rep(Body, 3)}};
constexpr SchematicRow RdivBody2{-2, {Rep(Blank, 10), Rep(Body, 3)}};
constexpr SchematicRow RdivBottom{8, {Txt("Gnd")}};

constexpr InputSpec RiInput{&W::Ri, "<-- Ri", -4, 8, 6, 8, "9999", 0};
constexpr InputSpec RoInput{&W::Ro, "Ro -->", 13, 9, 6, 9, "9999", 0};
constexpr InputSpec LossInput{&W::LossDb, "Loss (dB) ", -4, 10, 6, 10, "99.9", 1};

// One table of texts for the three voltage prompts on consecutive rows.
constexpr std::array<std::string_view, 3> VoltagePrompts{"V+ (V)", "V- (V)", "Vo (V)"};

constexpr ResultSpec Above(std::string W::*text, int dx) {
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

constexpr WorksheetLayout PiLayout{
    NetworkKind::Pi,
    false,
    {PiTop, PiBranch, PiBody, PiBody, PiBranch, PiBottom},
    {RiInput, RoInput, LossInput},
    3,
    {Above(&W::R3Field, 5), LeftOf(&W::R1Field, -5), RightOf(&W::R2Field, 15)},
    3};

constexpr WorksheetLayout TLayout{
    NetworkKind::T,
    false,
    {TTop, TBranch, TBody1, TBody2, TBranch, TBottom},
    {RiInput, RoInput, LossInput},
    3,
    {Above(&W::R1Field, 1), Above(&W::R2Field, 11), RightOf(&W::R3Field, 11)},
    3};

constexpr WorksheetLayout MinLayout{
    NetworkKind::Min,
    true,
    {MinTop, MinBranch, MinBody1, MinBody2, MinBranch, MinBottom},
    {InputSpec{&W::PadRi, "<-- Ri", -4, 9, 6, 9, "9999", 0},
     InputSpec{&W::PadRo, "Ro -->", 13, 10, 6, 10, "9999", 0}},
    2,
    {ResultSpec{&W::PadLossText, "Loss (dB):", -4, 6, 8, 6, 5, false}, Above(&W::R1Field, 5),
     RightOf(&W::R3Field, 15)},
    3};

constexpr WorksheetLayout OLayout{NetworkKind::O,
                                  false,
                                  {PiTop, PiBranch, PiBody, PiBody, PiBranch, OBottom},
                                  {RiInput, RoInput, LossInput},
                                  3,
                                  {Above(&W::R3Field, 5), LeftOf(&W::R1Field, -5),
                                   RightOf(&W::R2Field, 15), Below(&W::R3Field, 5)},
                                  4};

constexpr WorksheetLayout HLayout{
    NetworkKind::H,
    false,
    {TTop, TBranch, TBody1, TBody2, TBranch, HBottom},
    {RiInput, RoInput, LossInput},
    3,
    {Above(&W::R1Field, 1), Above(&W::R2Field, 11), RightOf(&W::R3Field, 11), Below(&W::R1Field, 1),
     Below(&W::R2Field, 11)},
    5};

constexpr WorksheetLayout RdivLayout{
    NetworkKind::Rdiv,
    true,
    {RdivTop, RdivBranch, RdivBody1, RdivBody2, RdivBranch, RdivBottom},
    {InputSpec{&W::LossDb, "Loss (dB) ", -4, 8, 10, 8, "99.9", 1},
     InputSpec{&W::Rs, "Rs (kOhms)", -4, 9, 7, 9, "#######", 3}},
    2,
    {ResultSpec{&W::R1Field, {}, 0, 0, 2, -1, 8, true},
     ResultSpec{&W::R3Field, {}, 0, 0, 12, 3, 8, false}},
    2};

constexpr WorksheetLayout VdivLayout{
    NetworkKind::Vdiv,
    true,
    {VdivTop, MinBranch, MinBody1, MinBody2, MinBranch, VdivBottom},
    {InputSpec{&W::Vplus, VoltagePrompts[0], -1, 7, 6, 7, "#######", 5},
     InputSpec{&W::Vminus, VoltagePrompts[1], -1, 8, 6, 8, "#######", 5},
     InputSpec{&W::Vout, VoltagePrompts[2], -1, 9, 6, 9, "#######", 5},
     InputSpec{&W::Ibias, "I (mA)", -1, 10, 6, 10, "#######", 5}},
    4,
    {ResultSpec{&W::R1Field, {}, 0, 0, 5, -1, 8, true},
     ResultSpec{&W::R3Field, {}, 0, 0, 15, 3, 8, false}},
    2};

constexpr std::array<const WorksheetLayout*, 7> Layouts{
    &PiLayout, &TLayout, &MinLayout, &OLayout, &HLayout, &RdivLayout, &VdivLayout};

}  // namespace

const WorksheetLayout* LayoutOf(NetworkKind networkKind) {
  for (const WorksheetLayout* layout : Layouts)
    if (layout->kind == networkKind) return layout;
  return nullptr;
}

}  // namespace worksheets
