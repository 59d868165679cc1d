#include "cli/calc_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace cli {

const char* const CalcVersionText = "velmor-calc " VELMOR_VERSION "\n";

const char* const CalcUsageText =
    "Usage: velmor-calc NETWORK [OPTION]...\n"
    "       velmor-calc rcalc VALUE [OPTION]...\n"
    "       velmor-calc [--json] [--tolerance T] -\n"
    "Runs the calculations of the Velmor worksheets and shows what the network\n"
    "built from the shown (rounded) values achieves.\n"
    "\n"
    "Networks and their options, with the defaults:\n"
    "  pi, t, o, h  --ri OHMS (50)  --ro OHMS (50)  --loss DB (3)  --power WATTS\n"
    "  min          --ri OHMS (75)  --ro OHMS (50)  --power WATTS\n"
    "  rdiv         --loss DB (3)  --rs KOHM (1)\n"
    "  vdiv         --vplus V (15)  --vminus V (0)  --vout V (5)  --ibias MA (10)\n"
    "  rcalc VALUE  standard values and noise of a resistance such as 4.7k\n"
    "\n"
    "Common options:\n"
    "  --tolerance T  Exact, 0.1%, 0.2%, 0.5%, 1%, 2%, 5% or 10% (1%)\n"
    "  --json         answer with one JSON object on one line\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "  -              read one request a line from standard input\n"
    "\n"
    "Exit status: 0 results, 1 calculation refused, 2 usage error, 3 output not\n"
    "written (also for --help and --version).\n";

namespace {

// Readable in a terminal; the JSON form carries the full precision.
std::string TextNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string TextReturnLoss(const std::optional<double>& db) {
  return db ? TextNumber(*db) : "matched";
}

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

void WriteResistorsJson(const CalcAnswer& answer, std::ostream& out) {
  out << "\"resistors\":[";
  bool first = true;
  for (const ResistorAnswer& r : answer.resistors) {
    if (!first) out << ',';
    first = false;
    out << "{\"name\":" << JsonString(r.name) << ",\"role\":" << JsonString(r.role)
        << ",\"ohms\":" << JsonNumber(r.ohms) << ",\"eng\":" << JsonString(r.eng)
        << ",\"shown\":" << JsonString(r.shown) << ",\"shown_ohms\":" << JsonNumber(r.builtOhms)
        << '}';
  }
  out << ']';
}

void WritePadPowersJson(const CalcAnswer& answer, std::ostream& out) {
  if (!answer.padPowers) {
    out << "null";
    return;
  }
  const worksheets::PadPowers& p = *answer.padPowers;
  out << "{\"input\":" << JsonNumber(p.InputWatts) << ",\"R1\":" << JsonNumber(p.R1Watts);
  if (answer.request.kind != worksheets::KindMin) out << ",\"R2\":" << JsonNumber(p.R2Watts);
  out << ",\"R3\":" << JsonNumber(p.R3Watts) << ",\"load\":" << JsonNumber(p.LoadWatts) << '}';
}

void WriteAchievedJson(const CalcAnswer& answer, std::ostream& out) {
  out << "\"achieved\":";
  if (answer.pad) {
    const worksheets::PadFigures& f = *answer.pad;
    out << "{\"rin_ohms\":" << JsonNumber(f.RinOhms) << ",\"rout_ohms\":" << JsonNumber(f.RoutOhms)
        << ",\"loss_db\":" << JsonNumber(f.LossDb)
        << ",\"return_loss_in_db\":" << JsonNumber(f.ReturnLossInDb)
        << ",\"return_loss_out_db\":" << JsonNumber(f.ReturnLossOutDb) << ",\"power_w\":";
    WritePadPowersJson(answer, out);
    out << '}';
  } else if (answer.resistorDivider) {
    out << "{\"loss_db\":" << JsonNumber(answer.resistorDivider->LossDb)
        << ",\"rs_ohms\":" << JsonNumber(answer.resistorDivider->RsOhms) << '}';
  } else if (answer.voltageDivider) {
    const worksheets::VoltageDividerFigures& v = *answer.voltageDivider;
    out << "{\"vout_volts\":" << JsonNumber(v.VoutVolts)
        << ",\"current_ma\":" << JsonNumber(v.CurrentMa)
        << ",\"power_w\":{\"R1\":" << JsonNumber(v.R1Watts) << ",\"R3\":" << JsonNumber(v.R3Watts)
        << "}}";
  } else {
    out << "null";
  }
}

std::string JsonTextOrNull(const std::string& text, bool present) {
  return present ? JsonString(text) : "null";
}

void WriteCalculatorJson(const CalcAnswer& answer, std::ostream& out) {
  const values::CalculatorResult& c = answer.calculator;
  const bool ok = !c.failed;
  const values::StdValueSet& set = c.set;
  const int tolerance = answer.request.toleranceClass;
  const std::string shown = tolerance == 1   ? set.e192
                            : tolerance == 2 ? set.e96
                            : tolerance == 3 ? set.e24
                                             : set.e12;
  out << ",\"value\":" << JsonString(answer.request.value)
      << ",\"e192\":" << JsonTextOrNull(set.e192, ok) << ",\"e96\":" << JsonTextOrNull(set.e96, ok)
      << ",\"e24\":" << JsonTextOrNull(set.e24, ok) << ",\"e12\":" << JsonTextOrNull(set.e12, ok)
      << ",\"shown\":" << JsonTextOrNull(shown, ok && tolerance != 0)
      << ",\"noise\":" << JsonTextOrNull(c.noiseText, ok)
      << ",\"noise_volts\":" << (ok ? JsonNumber(c.noiseVolts) : "null");
}

void WriteInputsJson(const CalcAnswer& answer, std::ostream& out) {
  out << ",\"inputs\":{";
  if (answer.request.kind == RcalcKind) {
    out << "\"value\":" << JsonString(answer.request.value);
  } else {
    bool first = true;
    for (const InputValue& input : InputsOf(answer.request)) {
      if (!first) out << ',';
      first = false;
      out << JsonString(input.key) << ':' << JsonNumber(input.value);
    }
  }
  out << '}';
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string JsonNumber(const std::optional<double>& value) {
  return value ? JsonNumber(*value) : "null";
}

void WriteJsonAnswer(const CalcAnswer& answer, std::ostream& out) {
  std::ostringstream line;
  const CalcRequest& request = answer.request;
  if (answer.status == StatusUsage) {
    line << "{\"network\":null,\"tolerance\":null,\"status\":" << answer.status
         << ",\"inputs\":null,\"resistors\":null,\"achieved\":null,\"error\":"
         << JsonString(answer.error) << "}\n";
    out << line.str();
    return;
  }
  line << "{\"network\":" << JsonString(request.network)
       << ",\"tolerance\":" << JsonString(request.toleranceText) << ",\"status\":" << answer.status;
  WriteInputsJson(answer, line);
  if (request.kind == RcalcKind) WriteCalculatorJson(answer, line);
  line << ',';
  WriteResistorsJson(answer, line);
  if (request.kind == worksheets::KindMin) {
    const bool ok = answer.status == StatusResults;
    line << ",\"loss_db\":" << (ok ? JsonNumber(answer.padLossDb) : "null")
         << ",\"pad_loss_text\":" << JsonTextOrNull(answer.padLossText, ok);
  }
  line << ',';
  WriteAchievedJson(answer, line);
  line << ",\"error\":"
       << (answer.status == StatusResults ? std::string("null") : JsonString(answer.error))
       << "}\n";
  out << line.str();
}

void WriteTextAnswer(const CalcAnswer& answer, const std::string& where, std::ostream& out,
                     std::ostream& err) {
  if (answer.status != StatusResults) {
    err << "velmor-calc: " << where << answer.error << '\n';
    return;
  }
  const CalcRequest& request = answer.request;
  std::ostringstream text;
  text << "request network=" << request.network << " tolerance=" << request.toleranceText;
  if (request.kind == RcalcKind) {
    const values::CalculatorResult& c = answer.calculator;
    text << " value=" << request.value << '\n';
    text << "series e192=" << c.set.e192 << " e96=" << c.set.e96 << " e24=" << c.set.e24
         << " e12=" << c.set.e12;
    switch (request.toleranceClass) {
      case 1:
        text << " shown=" << c.set.e192;
        break;
      case 2:
        text << " shown=" << c.set.e96;
        break;
      case 3:
        text << " shown=" << c.set.e24;
        break;
      case 4:
        text << " shown=" << c.set.e12;
        break;
      default:
        break;
    }
    text << "\nnoise text=" << c.noiseText << " volts=" << TextNumber(c.noiseVolts) << '\n';
    out << text.str();
    return;
  }
  for (const InputValue& input : InputsOf(request))
    if (input.value) text << ' ' << input.key << '=' << TextNumber(*input.value);
  text << '\n';
  if (request.kind == worksheets::KindMin)
    text << "pad_loss db=" << TextNumber(answer.padLossDb) << " text=" << answer.padLossText
         << '\n';
  for (const ResistorAnswer& r : answer.resistors)
    text << r.name << ' ' << r.roleTag << " ohms=" << TextNumber(r.ohms) << " eng=" << r.eng
         << " shown=" << r.shown << " shown_ohms=" << TextNumber(r.builtOhms) << '\n';
  if (answer.pad) {
    const worksheets::PadFigures& f = *answer.pad;
    text << "achieved rin_ohms=" << TextNumber(f.RinOhms) << " rout_ohms=" << TextNumber(f.RoutOhms)
         << " loss_db=" << TextNumber(f.LossDb)
         << " return_loss_in_db=" << TextReturnLoss(f.ReturnLossInDb)
         << " return_loss_out_db=" << TextReturnLoss(f.ReturnLossOutDb) << '\n';
  }
  if (answer.padPowers) {
    const worksheets::PadPowers& p = *answer.padPowers;
    text << "power input_w=" << TextNumber(p.InputWatts) << " R1_w=" << TextNumber(p.R1Watts);
    if (request.kind != worksheets::KindMin) text << " R2_w=" << TextNumber(p.R2Watts);
    text << " R3_w=" << TextNumber(p.R3Watts) << " load_w=" << TextNumber(p.LoadWatts) << '\n';
  }
  if (answer.resistorDivider)
    text << "achieved loss_db=" << TextNumber(answer.resistorDivider->LossDb)
         << " rs_ohms=" << TextNumber(answer.resistorDivider->RsOhms) << '\n';
  if (answer.voltageDivider) {
    const worksheets::VoltageDividerFigures& v = *answer.voltageDivider;
    text << "achieved vout_volts=" << TextNumber(v.VoutVolts)
         << " current_ma=" << TextNumber(v.CurrentMa) << '\n'
         << "power R1_w=" << TextNumber(v.R1Watts) << " R3_w=" << TextNumber(v.R3Watts) << '\n';
  }
  out << text.str();
}

}  // namespace cli
