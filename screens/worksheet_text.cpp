#include "screens/worksheet_text.h"

#include <array>
#include <cctype>

#include "core/base/text.h"
#include "core/networks/layouts.h"
#include "core/networks/network_tags.h"
#include "core/networks/tolerances.h"
#include "ui/field_check.h"

namespace worksheets {

namespace {

using W = Worksheet;

// Each input's name and unit as said and written, and its key in a link.
struct InputWords {
  double W::*value;
  std::string_view name, unit, key;
};
constexpr std::array<InputWords, 10> InputTable = {{
    {&W::Ri, "Ri", "ohm", "ri"},
    {&W::Ro, "Ro", "ohm", "ro"},
    {&W::LossDb, "Loss", "dB", "loss"},
    {&W::PadRi, "Ri", "ohm", "ri"},
    {&W::PadRo, "Ro", "ohm", "ro"},
    {&W::Vplus, "V+", "V", "vplus"},
    {&W::Vminus, "V-", "V", "vminus"},
    {&W::Vout, "Vo", "V", "vout"},
    {&W::Ibias, "I", "mA", "ibias"},
    {&W::Rs, "Rs", "kohm", "rs"},
}};

const InputWords& WordsOf(double W::*value) {
  for (const InputWords& words : InputTable)
    if (words.value == value) return words;
  return InputTable[0];
}

// The resistors a worksheet shows, each with its exact and its shown text.
struct ResistorWords {
  std::string_view name;
  std::string W::*field, W::*exact, W::*shown;
};
constexpr std::array<ResistorWords, 3> Resistors = {{
    {"R1", &W::R1Field, &W::R1Eng, &W::R1Shown},
    {"R2", &W::R2Field, &W::R2Eng, &W::R2Shown},
    {"R3", &W::R3Field, &W::R3Eng, &W::R3Shown},
}};

std::string Title(int kind) {
  return base::Trim(LayoutOf(kind).title);
}

// An input as its field shows it.
std::string InputText(const W& sheet, const InputSpec& in, bool rightJustify) {
  return base::Trim(
      ui::FormatNumberField(std::string(in.picture), in.decimals, rightJustify, sheet.*in.value));
}

template <typename Each>
void ForEachInput(const ShownDesign& d, Each each) {
  const WorksheetLayout& layout = LayoutOf(d.networkKind);
  for (int i = 0; i < layout.inputCount; ++i) {
    const InputSpec& in = layout.inputs[static_cast<std::size_t>(i)];
    each(WordsOf(in.value), InputText(d.sheet, in, layout.rightJustify), in);
  }
}

template <typename Each>
void ForEachResistor(const ShownDesign& d, Each each) {
  for (const ResistorWords& r : Resistors)
    if (ShowsResult(d.networkKind, r.field))
      each(r.name, base::Trim(d.sheet.*r.exact), base::Trim(d.sheet.*r.shown));
}

bool ShowsPadLoss(int kind) {
  return ShowsResult(kind, &W::PadLossText);
}

std::string Percent(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.' || c == '-') {
      out.push_back(c);
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unpercent(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i] == '+' ? ' ' : text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value as typed into the field: in a fixed-point field the point stands
// where the picture has it.
std::string AsTyped(const std::string& picture, const std::string& value) {
  const std::size_t dot = picture.find('.');
  if (dot == std::string::npos) return value;
  const std::size_t at = value.find('.');
  const std::string whole = value.substr(0, at);
  if (whole.size() > dot) return value;  // too long: the check refuses it
  return std::string(dot - whole.size(), ' ') + whole +
         (at == std::string::npos ? "" : value.substr(at));
}

}  // namespace

std::string WorksheetSentence(const ShownDesign& d) {
  std::string out = Title(d.networkKind) + ".";
  std::string inputs;
  ForEachInput(d, [&](const InputWords& w, const std::string& text, const InputSpec&) {
    inputs += (inputs.empty() ? " " : ", ") + std::string(w.name) + " " + text + " " +
              std::string(w.unit);
  });
  out += inputs + ".";
  if (ShowsPadLoss(d.networkKind) && !base::Trim(d.sheet.PadLossText).empty())
    out += " Loss " + base::Trim(d.sheet.PadLossText) + " dB.";
  // A number said at the end of a sentence without its own trailing point.
  const auto said = [](const std::string& number) {
    return !number.empty() && number.back() == '.' ? number.substr(0, number.size() - 1) : number;
  };
  ForEachResistor(
      d, [&](std::string_view name, const std::string& exactText, const std::string& shownText) {
        const std::string exact = said(exactText), shown = said(shownText);
        if (exact.empty() && shown.empty()) return;
        out += " " + std::string(name) + " " + (shown.empty() ? exact : shown) + " ohm";
        if (!shown.empty() && !exact.empty() && exact != shown) out += ", exact " + exact;
        out += ".";
      });
  out += " Tolerance " + std::string(d.toleranceText) + ".";
  const std::string status = base::Trim(d.status);
  if (!status.empty()) out += " " + status;
  return out;
}

std::string WorksheetText(const ShownDesign& d) {
  std::string out = Title(d.networkKind) + "\n";
  const auto line = [&](std::string_view label, const std::string& text) {
    out += base::PadRight(std::string(label), 11) + text + "\n";
  };
  ForEachInput(d, [&](const InputWords& w, const std::string& text, const InputSpec&) {
    line(w.name, text + " " + std::string(w.unit));
  });
  line("Tolerance", std::string(d.toleranceText));
  if (ShowsPadLoss(d.networkKind)) line("Loss", base::Trim(d.sheet.PadLossText) + " dB");
  ForEachResistor(
      d, [&](std::string_view name, const std::string& exact, const std::string& shown) {
        line(name, "exact " + (exact.empty() ? std::string("-") : exact) + " ohm, shown " +
                       (shown.empty() ? std::string("-") : shown) + " ohm");
      });
  const std::string status = base::Trim(d.status);
  if (!status.empty()) line("Status", status);
  return out;
}

std::string ShareFragment(const ShownDesign& d) {
  std::string out = Lower(NetworkTagOf(d.networkKind));
  ForEachInput(d, [&](const InputWords& w, const std::string& text, const InputSpec&) {
    out += "&" + std::string(w.key) + "=" + Percent(text);
  });
  return out + "&tol=" + Percent(d.toleranceText);
}

bool ReadShareFragment(std::string_view fragment, const Worksheet& from, LinkedDesign& design,
                       std::string& why) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  LinkedDesign read;
  read.sheet = from;
  const std::size_t end = fragment.find('&');
  const std::string tag = Lower(fragment.substr(0, end));
  read.networkKind = -1;
  for (int kind = 0; kind < NetworkKindCount; ++kind)
    if (Lower(NetworkTagOf(kind)) == tag) read.networkKind = kind;
  if (read.networkKind < 0) {
    why = "no worksheet \"" + base::Cut(tag, 16) + "\"";
    return false;
  }
  const WorksheetLayout& layout = LayoutOf(read.networkKind);
  std::string seen;
  std::string_view rest = end == std::string_view::npos ? "" : fragment.substr(end + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? "" : rest.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    const std::string key = Lower(part.substr(0, eq));
    std::string value;
    if (eq == std::string_view::npos || !Unpercent(part.substr(eq + 1), value)) {
      why = "\"" + base::Cut(std::string(part), 24) + "\" is not key=value";
      return false;
    }
    if (seen.find("&" + key + "&") != std::string::npos) {
      why = key + " given twice";
      return false;
    }
    seen += "&" + key + "&";
    if (key == "tol") {
      if (FindTolerance(value) == nullptr) {
        why = "no tolerance \"" + base::Cut(value, 8) + "\"";
        return false;
      }
      read.toleranceText = value;
      continue;
    }
    const InputSpec* spec = nullptr;
    for (int i = 0; i < layout.inputCount; ++i)
      if (WordsOf(layout.inputs[static_cast<std::size_t>(i)].value).key == key)
        spec = &layout.inputs[static_cast<std::size_t>(i)];
    if (spec == nullptr) {
      why = "no input \"" + base::Cut(key, 8) + "\" on the " + Title(read.networkKind);
      return false;
    }
    const std::string picture(spec->picture);
    double number = 0;
    const ui::FieldCheck check = ui::CheckNumberField(picture, AsTyped(picture, value),
                                                      spec->minimum, spec->maximum, number);
    if (check != ui::FieldCheck::Ok) {
      why = key + "=" + base::Cut(value, 12) + ": " + ui::FieldCheckMessage(check);
      return false;
    }
    read.sheet.*spec->value = number;
  }
  design = read;
  return true;
}

}  // namespace worksheets
