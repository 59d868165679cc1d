#include "core/networks/netlist.h"

#include <algorithm>
#include <cmath>

#include "core/base/text.h"

namespace worksheets {

namespace {

// 17 significant digits, which read back as the same double, in fixed
// notation without the locale; trailing zeros dropped.
std::string Value(double ohms) {
  const int magnitude = ohms > 0 ? static_cast<int>(std::floor(std::log10(ohms))) : 0;
  std::string text = base::RealToText(ohms, 1, std::max(0, 16 - magnitude));
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void Element(std::string& out, const std::string& name, const std::string& a, const std::string& b,
             double ohms) {
  out += name + " " + a + " " + b + " " + Value(ohms) + "\n";
}

void Elements(std::string& out, const NetlistResistor& r) {
  using values::CombinationForm;
  const auto& v = r.build.values;
  const std::string x = r.name + "_x", y = r.name + "_y";
  const auto part = [&](char letter) { return r.name + letter; };
  switch (r.build.form) {
    case CombinationForm::Single:
      Element(out, r.name, r.a, r.b, v[0]);
      return;
    case CombinationForm::Series:
      Element(out, part('A'), r.a, x, v[0]);
      Element(out, part('B'), x, r.b, v[1]);
      return;
    case CombinationForm::Parallel:
      Element(out, part('A'), r.a, r.b, v[0]);
      Element(out, part('B'), r.a, r.b, v[1]);
      return;
    case CombinationForm::Series3:
      Element(out, part('A'), r.a, x, v[0]);
      Element(out, part('B'), x, y, v[1]);
      Element(out, part('C'), y, r.b, v[2]);
      return;
    case CombinationForm::Parallel3:
      Element(out, part('A'), r.a, r.b, v[0]);
      Element(out, part('B'), r.a, r.b, v[1]);
      Element(out, part('C'), r.a, r.b, v[2]);
      return;
    case CombinationForm::SeriesParallel:  // (a + b) || c
      Element(out, part('A'), r.a, x, v[0]);
      Element(out, part('B'), x, r.b, v[1]);
      Element(out, part('C'), r.a, r.b, v[2]);
      return;
    case CombinationForm::ParallelSeries:  // a + (b || c)
      Element(out, part('A'), r.a, x, v[0]);
      Element(out, part('B'), x, r.b, v[1]);
      Element(out, part('C'), x, r.b, v[2]);
      return;
  }
}

}  // namespace

std::string SubcircuitText(std::string_view name, const std::vector<std::string>& ports,
                           const std::vector<std::string>& comments,
                           const std::vector<NetlistResistor>& resistors) {
  std::string out;
  // A comment holds what the user typed (a stock file's name among it): a line
  // end or other control character there would end the comment and hand the
  // rest to the simulator as a line of its own, so each stands as '?'.
  for (const std::string& comment : comments) {
    out += "* ";
    for (const char c : comment) {
      const auto byte = static_cast<unsigned char>(c);
      out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    out += "\n";
  }
  out += ".subckt ";
  out += name;
  for (const std::string& port : ports) out += " " + port;
  out += "\n";
  for (const NetlistResistor& r : resistors) Elements(out, r);
  out += ".ends\n";
  return out;
}

}  // namespace worksheets
