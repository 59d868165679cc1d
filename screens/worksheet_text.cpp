/*
 * Turns a worksheet design into a sentence, a plain-text table or a link fragment, and turns a
 * fragment back into a design. The three writers take their inputs from ForEachInput, which
 * formats each number with its field's picture, so they agree on order and digits. The reader
 * fills a local copy of the sheet and hands it over only after the last part has passed. Writer
 * and reader both get their keys from KeyOf, and Unpercent undoes Percent, which keeps the two in
 * step.
 */
#include "screens/worksheet_text.h"

#include <array>
#include <cctype>
#include <string>

#include "core/base/text.h"
#include "core/networks/inputs.h"
#include "core/networks/network_table.h"
#include "core/networks/network_tags.h"
#include "core/networks/tolerances.h"
#include "screens/layouts.h"
#include "ui/field_check.h"

namespace worksheets {

namespace {

using W = Worksheet;

// The unit each input is said and written in, by velmor-calc's word for its
// value; the link's key is velmor-calc's option without its dashes.
struct UnitWords {
  std::string_view metavar, unit;
};
constexpr std::array<UnitWords, 5> Units = {
    {{"OHMS", "ohm"}, {"DB", "dB"}, {"KOHM", "kohm"}, {"V", "V"}, {"MA", "mA"}}};

// The metavar must match the option table's spelling exactly; one that is not in Units gives an
// empty unit.
std::string_view UnitOf(const NetworkOption& option) {
  for (const UnitWords& u : Units)
    if (u.metavar == option.metavar) return u.unit;
  return {};
}

// Strips the leading dashes only, so "--ri" gives "ri" and a dash further in stays.
std::string_view KeyOf(const NetworkOption& option) {
  std::string_view key = option.option;
  while (!key.empty() && key.front() == '-') key.remove_prefix(1);
  return key;
}

// The option of a worksheet input; nullptr for a member the network has not.
const NetworkOption* OptionOf(NetworkKind kind, double W::*member) {
  for (const NetworkOption& option : NetworkOf(kind).calc.options)
    if (option.input == member) return &option;
  return nullptr;
}

std::string Title(NetworkKind kind) {
  return base::Trim(NetworkOf(kind).title);
}

// Calls each(name, unit, key, shown text, the field's spec) for every input
// of the worksheet, in its order.
template <typename Each>
void ForEachInput(const ShownDesign& d, Each each) {
  const WorksheetLayout* layout = LayoutOf(d.networkKind);
  if (layout == nullptr) return;
  for (int i = 0; i < layout->inputCount; ++i) {
    const InputSpec& in = layout->inputs[static_cast<std::size_t>(i)];
    const NetworkOption* option = OptionOf(d.networkKind, in.value);
    // Formatting with the field's own picture gives the digits the field shows, not the full
    // stored number; the trim drops the blanks that fill the field.
    const std::string text = base::Trim(ui::FormatNumberField(
        std::string(in.picture), in.decimals, layout->rightJustify, d.sheet.*in.value));
    each(InputOf(in.value).name, option ? UnitOf(*option) : std::string_view(),
         option ? KeyOf(*option) : std::string_view(), text, in);
  }
}

// Calls each(name, exact text, shown text) for every resistor of the network.
template <typename Each>
void ForEachResistor(const ShownDesign& d, Each each) {
  for (const ResistorInfo& r : NetworkOf(d.networkKind).design.resistors) {
    const ResultSlot& slot = SlotOf(r.number);
    each("R" + std::to_string(r.number), base::Trim(d.sheet.*slot.eng),
         base::Trim(d.sheet.*slot.shown));
  }
}

bool ShowsPadLoss(NetworkKind kind) {
  return NetworkOf(kind).design.lossIsResult;
}

// Escapes everything but letters, digits, point and minus, so an & in a value cannot split the
// fragment. "1%" becomes "1%25": the percent sign is 0x25, which picks Hex[2] and Hex[5]. Without
// the unsigned cast a byte above 127 could give a negative index.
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

// Undoes Percent and also reads + as a blank. In "1%25" the digits 2 and 5 make 2 * 16 + 5 = 37,
// the percent sign, so the result is "1%".
std::string Unpercent(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i] == '+' ? ' ' : text[i]);
      continue;
    }
    // A % that starts no escape is itself, as browsers read an address:
    // "tol=1%" typed by hand is 1%.
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    // Both digits must lie inside the text. For "1%" i is 1 and i + 2 is 3, past the size of 2, so
    // both become -1 and the sign is kept.
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      out.push_back('%');
      continue;
    }
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value as typed into the field: in a fixed-point field the point stands
// where the picture has it.
std::string AsTyped(const std::string& picture, const std::string& value) {
  // With the picture's point at index 3, "50" becomes " 50" and "1.5" becomes "  1.5". A picture
  // without a point leaves the value alone.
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
  ForEachInput(d, [&](std::string_view name, std::string_view unit, std::string_view,
                      const std::string& text, const InputSpec&) {
    inputs +=
        (inputs.empty() ? " " : ", ") + std::string(name) + " " + text + " " + std::string(unit);
  });
  out += inputs + ".";
  if (ShowsPadLoss(d.networkKind) && !base::Trim(d.sheet.PadLossText).empty())
    out += " Loss " + base::Trim(d.sheet.PadLossText) + " dB.";
  // A number said at the end of a sentence without its own trailing point.
  const auto said = [](const std::string& number) {
    // "50." becomes "50", since the sentence adds its own full stop; "50.5" is left as it is.
    return !number.empty() && number.back() == '.' ? number.substr(0, number.size() - 1) : number;
  };
  ForEachResistor(
      d, [&](std::string_view name, const std::string& exactText, const std::string& shownText) {
        const std::string exact = said(exactText), shown = said(shownText);
        // A resistor with neither text is skipped, and with only one of them that one is said. The
        // exact value is added only when it differs from the shown one, so equal values are not
        // read out twice.
        if (exact.empty() && shown.empty()) return;
        out += " " + std::string(name) + " " + (shown.empty() ? exact : shown) + " ohm";
        if (!shown.empty() && !exact.empty() && exact != shown) out += ", exact " + exact + " ohm";
        out += ".";
      });
  out += " Tolerance " + std::string(d.toleranceText) + ".";
  const std::string status = base::Trim(d.status);
  if (!status.empty()) out += " " + status;
  return out;
}

// Labels are padded to 11 columns so that the values line up. Unlike the sentence, the table lists
// every resistor of the network, with "-" for a blank value.
std::string WorksheetText(const ShownDesign& d) {
  std::string out = Title(d.networkKind) + "\n";
  const auto line = [&](std::string_view label, const std::string& text) {
    out += base::PadRight(std::string(label), 11) + text + "\n";
  };
  ForEachInput(d, [&](std::string_view name, std::string_view unit, std::string_view,
                      const std::string& text,
                      const InputSpec&) { line(name, text + " " + std::string(unit)); });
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

// Values are escaped, the tag and the keys are not. Inputs are written as shown, so digits that
// the field does not display are not carried by the link.
std::string ShareFragment(const ShownDesign& d) {
  std::string out = Lower(NetworkTagOf(d.networkKind));
  ForEachInput(
      d, [&](std::string_view, std::string_view, std::string_view key, const std::string& text,
             const InputSpec&) { out += "&" + std::string(key) + "=" + Percent(text); });
  return out + "&tol=" + Percent(d.toleranceText);
}

// Parts are split on & before their values are unescaped, so an escaped & stays inside its value.
// The first part that fails sets why and returns; design is untouched then, because everything is
// gathered in read.
bool ReadShareFragment(std::string_view fragment, const Worksheet& from, LinkedDesign& design,
                       std::string& why) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  LinkedDesign read;
  // Inputs the link leaves out keep these values. The result texts are copied too and belong to
  // the old inputs until the sheet is recalculated.
  read.sheet = from;
  const std::size_t end = fragment.find('&');
  const std::string tag = Lower(fragment.substr(0, end));
  const WorksheetLayout* layout = nullptr;
  // Networks without a worksheet are passed over, so their tags are refused like unknown ones.
  for (const NetworkInfo& row : Networks)
    if (HasWorksheet(row) && Lower(row.tag) == tag) {
      read.networkKind = row.kind;
      layout = LayoutOf(row.kind);
    }
  if (layout == nullptr) {
    why = "no worksheet \"" + base::Cut(tag, 16) + "\"";
    return false;
  }
  // Keys read so far, each between ampersands, so that "r" is not found inside "&ri&".
  std::string seen;
  std::string_view rest = end == std::string_view::npos ? "" : fragment.substr(end + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? "" : rest.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    const std::string key = Lower(part.substr(0, eq));
    if (eq == std::string_view::npos) {
      why = "\"" + base::Cut(std::string(part), 24) + "\" is not key=value";
      return false;
    }
    const std::string value = Unpercent(part.substr(eq + 1));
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
    // Only the inputs in this worksheet's layout are searched, so a key that only another network
    // has is refused.
    const InputSpec* spec = nullptr;
    for (int i = 0; i < layout->inputCount; ++i) {
      const InputSpec& in = layout->inputs[static_cast<std::size_t>(i)];
      const NetworkOption* option = OptionOf(read.networkKind, in.value);
      if (option != nullptr && KeyOf(*option) == key) spec = &in;
    }
    if (spec == nullptr) {
      why = "no input \"" + base::Cut(key, 8) + "\" on the " + Title(read.networkKind);
      return false;
    }
    const std::string picture(spec->picture);
    double number = 0;
    const InputInfo& range = InputOf(spec->value);
    const ui::FieldCheck check = ui::CheckNumberField(picture, AsTyped(picture, value),
                                                      range.minimum, range.maximum, number);
    if (check != ui::FieldCheck::Ok) {
      why = key + "=" + base::Cut(value, 12) + ": " + ui::FieldCheckMessage(check);
      return false;
    }
    read.sheet.*spec->value = number;
  }
  // The only write to design; every failure has returned before this line.
  design = read;
  return true;
}

}  // namespace worksheets
