/*
 * Writes an answer in its two forms. JSON objects grow by members that start with a comma, so that
 * pieces can follow one another while an object is open; text lines grow by a head and key=value
 * words that bring their own blank. Both forms at times take back the last character written, a
 * closing brace or a line end, to add to an object or line already closed, so the order of calls
 * is part of the format. JSON carries a refusal or usage error in the object itself, with null
 * where results would be.
 */
#include "cli/calc_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "cli/calc_checks.h"
#include "cli/calc_figures.h"
#include "cli/calc_output_testing.h"
#include "cli/number_text.h"
#include "core/base/utf8.h"

namespace cli {

const char* const CalcVersionText = "velmor-calc " VELMOR_VERSION "\n";

namespace {

// JSON has no notation for infinity or NaN, so a worst-case range without an upper limit reads
// [lo,null].
void AppendJsonNumber(OutputBuffer& out, double value) {
  if (std::isfinite(value)) {
    AppendShortest(out, value);
  } else {
    out += "null";
  }
}

// Keys are the program's own words, which need no escapes.
void AppendJsonKey(OutputBuffer& out, std::string_view key) {
  out.AppendWithin("\"", key, "\":");
}

// "key":[lo,hi] of a worst-case range.
void AppendJsonRange(OutputBuffer& out, std::string_view key, const worksheets::Range& range) {
  AppendJsonKey(out, key);
  out += '[';
  AppendJsonNumber(out, range.lo);
  out += ',';
  AppendJsonNumber(out, range.hi);
  out += ']';
}

// The figures as the members of a JSON object, each after a comma.
void AppendJsonMembers(OutputBuffer& out, const FigureList& list) {
  // The list's present flag is not looked at here: a caller whose group may not apply tests it
  // first, as AppendJsonAnswer does for the pad loss.
  for (const Figure& f : list) {
    out.AppendWithin(",\"", f.jsonKey, "\":");
    if (!f.present) {
      out += "null";
    } else if (f.isText) {
      AppendJsonString(out, f.text);
    } else {
      AppendJsonNumber(out, f.number);
    }
  }
}

void AppendJsonObject(OutputBuffer& out, const FigureList& list) {
  if (!list.present) {
    out += "null";
    return;
  }
  // The place of the first member's comma is remembered and overwritten: ,"ohms":50 turns into
  // {"ohms":50 and then gets its closing brace. A list with no figures leaves the size as it was
  // and comes out as {}. The buffer must keep everything from open onwards until then.
  const std::size_t open = out.size();
  AppendJsonMembers(out, list);
  if (out.size() > open) {
    out[open] = '{';  // the first member's comma
  } else {
    out += '{';
  }
  out += '}';
}

// " key=value" for each figure present, and absentText for one that is not.
void AppendTextLine(OutputBuffer& out, std::string_view head, const FigureList& list) {
  // An empty head continues a line that the caller has begun, since the figures bring their own
  // leading blank. The line end is written even when no figure is shown. Texts go out unquoted, so
  // one with a blank in it would read as two words.
  out += head;
  for (const Figure& f : list) {
    if (!f.present && f.absentText.empty()) continue;
    out.AppendWithin(" ", f.textKey, "=");
    if (!f.present) {
      out += f.absentText;
    } else if (f.isText) {
      out += f.text;
    } else {
      AppendSevenDigits(out, f.number);
    }
  }
  out += '\n';
}

// The values of a combination, each written by append, between commas.
template <typename Append>
void AppendValues(OutputBuffer& out, const values::Combination& c, Append append) {
  for (int k = 0; k < c.count; ++k) {
    if (k > 0) out += ',';
    append(out, c.values[static_cast<std::size_t>(k)]);
  }
}

// What a combination comes to, after its form and its values: that of
// rcalc --pairs, and with --parts what one physical resistor is built of.
FigureList CombinationFigures(const values::Combination& c) {
  FigureList list;
  list.Number("ohms", c.ohms);
  list.Number("error_pct", c.errorPct);
  return list;
}

// r.build must be set. Its count governs the loop over partWatts, which AddPartsFigures fills when
// the pad's powers are known; both callers therefore test padPowers first.
void AppendWatts(OutputBuffer& out, const ResistorAnswer& r,
                 void (*append)(OutputBuffer&, double)) {
  for (int k = 0; k < r.build->count; ++k) {
    if (k > 0) out += ',';
    append(out, r.partWatts[static_cast<std::size_t>(k)]);
  }
}

void AppendJsonParts(OutputBuffer& out, const CalcAnswer& answer, const ResistorAnswer& r) {
  const values::Combination& c = *r.build;
  out += ",\"parts\":{\"form\":";
  AppendJsonString(out, values::FormName(c.form));
  out += ",\"values\":[";
  AppendValues(out, c, AppendJsonNumber);
  out += ']';
  AppendJsonMembers(out, CombinationFigures(c));
  if (answer.padPowers) {
    out += ",\"power_w\":[";
    AppendWatts(out, r, AppendJsonNumber);
    out += ']';
  }
  out += '}';
}

void AppendTextParts(OutputBuffer& out, const CalcAnswer& answer, const ResistorAnswer& r) {
  const values::Combination& c = *r.build;
  out += "parts ";
  out += r.name;
  out += " form=";
  out += values::FormName(c.form);
  out += " values=";
  AppendValues(out, c, AppendSevenDigits);
  AppendTextLine(out, "", CombinationFigures(c));
  if (answer.padPowers) {
    // AppendTextLine has ended the line; taking the line end back puts the powers on the same line
    // as the values.
    out.pop_back();
    out += " power_w=";
    AppendWatts(out, r, AppendSevenDigits);
    out += '\n';
  }
}

void AppendJsonResistors(OutputBuffer& out, const CalcAnswer& answer) {
  out += ",\"resistors\":[";
  bool first = true;
  for (const ResistorAnswer& r : answer.resistors) {
    if (!first) out += ',';
    first = false;
    // The name and the role are the program's own words, which need no escapes.
    out.AppendWithin("{\"name\":\"", r.name, "\"");
    out.AppendWithin(",\"role\":\"", r.role, "\"");
    AppendJsonMembers(out, ResistorFigures(r));
    if (r.build) AppendJsonParts(out, answer, r);
    out += '}';
  }
  out += ']';
}

// ,"worst":{"loss_db":[lo,hi],...} with --spread, null at Exact, inside the
// achieved object.
void AppendJsonWorst(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.spread) return;
  out += ",\"worst\":";
  const WorstList worst = WorstRanges(answer);
  if (worst.empty()) {
    out += "null";
    return;
  }
  char between = '{';
  for (const auto& [key, range] : worst) {
    out += between;
    between = ',';
    AppendJsonRange(out, key, range);
  }
  out += '}';
}

void AppendTextWorst(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.spread) return;
  const WorstList worst = WorstRanges(answer);
  out += "worst";
  if (worst.empty()) out += " none";
  for (const auto& [key, range] : worst) {
    out += ' ';
    out += key;
    out += '=';
    AppendSevenDigits(out, range.lo);
    out += "..";
    if (std::isinf(range.hi)) {
      out += "unbounded";  // null in JSON
    } else {
      AppendSevenDigits(out, range.hi);
    }
  }
  out += '\n';
}

void AppendJsonCombinations(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.pairs) return;
  // With --pairs the three keys are there for a refused answer too, as nulls, so the object's
  // shape does not depend on the status.
  const bool ok = answer.status == StatusResults;
  out += ",\"series\":";
  if (ok) {
    AppendJsonString(out, answer.combinationSeries);
  } else {
    out += "null";
  }
  out += ",\"asked_ohms\":";
  if (ok) {
    AppendJsonNumber(out, answer.askedOhms);
  } else {
    out += "null";
  }
  out += ",\"combinations\":";
  if (!ok) {
    out += "null";
    return;
  }
  char between = '[';
  for (const values::Combination& c : answer.combinations) {
    out += between;
    between = ',';
    out += "{\"form\":";
    AppendJsonString(out, values::FormName(c.form));
    out += ",\"values\":[";
    AppendValues(out, c, AppendJsonNumber);
    out += ']';
    AppendJsonMembers(out, CombinationFigures(c));
    out += '}';
  }
  // between still holds the bracket when no combination was written, so an empty list becomes [].
  if (between == '[') out += '[';
  out += ']';
}

void AppendTextCombinations(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.pairs) return;
  out += "combinations series=";
  out += answer.combinationSeries;
  out += " asked_ohms=";
  AppendSevenDigits(out, answer.askedOhms);
  out += '\n';
  for (const values::Combination& c : answer.combinations) {
    out += "combination form=";
    out += values::FormName(c.form);
    out += " values=";
    AppendValues(out, c, AppendSevenDigits);
    AppendTextLine(out, "", CombinationFigures(c));
  }
}

// The set a request names, only when it names one: "series" of a network
// (rcalc's own goes with its combinations), "stock" of any request.
void AppendJsonSet(OutputBuffer& out, const CalcRequest& request) {
  if (!request.stock.empty()) {
    out += ",\"stock\":";
    AppendJsonString(out, request.stock);
  } else if (!request.series.empty() && request.kind != RequestKind::Rcalc) {
    out += ",\"series\":";
    AppendJsonString(out, request.series);
  }
}

void AppendTextSet(OutputBuffer& out, const CalcRequest& request) {
  if (!request.stock.empty()) {
    out += " stock=";
    out += request.stock;
  } else if (!request.series.empty() && request.kind != RequestKind::Rcalc) {
    out += " series=";
    out += request.series;
  }
}

// A searched divider pair: its values, what it achieves and how far off.
FigureList SearchPairFigures(const CalcAnswer& answer, const worksheets::DividerPair& pair) {
  // The pair's fields hold different quantities by network: figure is a loss in dB for rdiv and an
  // output voltage otherwise, and size goes out as rs_ohms or current_ma. figureError is in the
  // figure's own unit, while sizeErrorPct is a percentage.
  const bool rdiv = answer.request.networkKind == worksheets::NetworkKind::Rdiv;
  FigureList list;
  list.Number("r1_ohms", pair.r1);
  list.Number("r3_ohms", pair.r3);
  list.Number(rdiv ? "loss_db" : "vout_volts", pair.figure);
  list.Number(rdiv ? "rs_ohms" : "current_ma", pair.size);
  list.Number(rdiv ? "loss_error_db" : "vout_error_volts", pair.figureError);
  list.Number(rdiv ? "rs_error_pct" : "current_error_pct", pair.sizeErrorPct);
  return list;
}

// The first key goes with a row's figureSpread and the second with its sizeSpread; they must be
// the names SearchPairFigures gives figure and size.
std::array<std::string_view, 2> SearchSpreadKeys(const CalcAnswer& answer) {
  if (answer.request.networkKind == worksheets::NetworkKind::Rdiv) return {"loss_db", "rs_ohms"};
  return {"vout_volts", "current_ma"};
}

void AppendJsonSearch(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.search) return;
  out += ",\"search\":";
  if (answer.status != StatusResults) {
    out += "null";
    return;
  }
  out += "{\"series\":";
  AppendJsonString(out, answer.searchSet);
  out += ",\"within_pct\":";
  AppendJsonNumber(out, answer.request.withinPct);
  out += ",\"top\":";
  AppendJsonNumber(out, answer.request.top);
  out += ",\"pairs\":[";
  const auto keys = SearchSpreadKeys(answer);
  bool first = true;
  for (const CalcAnswer::SearchRow& row : answer.searchRows) {
    if (!first) out += ',';
    first = false;
    AppendJsonObject(out, SearchPairFigures(answer, row.pair));
    // The pair's closing brace comes off so that worst becomes its last member; both branches
    // below write it back, as the end of null} or of }}.
    out.pop_back();
    out += ",\"worst\":";
    // figureSpread answers for both ranges: code that fills it must fill sizeSpread too, which is
    // read below on the strength of this test.
    if (!row.figureSpread) {
      out += "null}";
      continue;
    }
    out += '{';
    AppendJsonRange(out, keys[0], *row.figureSpread);
    out += ',';
    AppendJsonRange(out, keys[1], *row.sizeSpread);
    out += "}}";
  }
  out += "]}";
}

void AppendTextSearch(OutputBuffer& out, const CalcAnswer& answer) {
  if (!answer.request.search) return;
  out += "search series=";
  out += answer.searchSet;
  out += " within_pct=";
  AppendSevenDigits(out, answer.request.withinPct);
  out += " top=";
  AppendSevenDigits(out, answer.request.top);
  out += " found=";
  AppendSevenDigits(out, static_cast<double>(answer.searchRows.size()));
  out += '\n';
  const auto keys = SearchSpreadKeys(answer);
  for (const CalcAnswer::SearchRow& row : answer.searchRows) {
    FigureList list = SearchPairFigures(answer, row.pair);
    out += "pair";
    AppendTextLine(out, "", list);
    if (!row.figureSpread) continue;
    out.pop_back();  // the line end: the worst case follows on the same line
    // Same order as keys, figure before size, so that index k picks a name and its range together.
    const worksheets::Range* ranges[2] = {&*row.figureSpread, &*row.sizeSpread};
    for (int k = 0; k < 2; ++k) {
      out += " worst_";
      out += keys[static_cast<std::size_t>(k)];
      out += '=';
      AppendSevenDigits(out, ranges[k]->lo);
      out += "..";
      AppendSevenDigits(out, ranges[k]->hi);
    }
    out += '\n';
  }
}

void AppendJsonAchieved(OutputBuffer& out, const CalcAnswer& answer) {
  out += ",\"achieved\":";
  const FigureList achieved = AchievedFigures(answer);
  if (!achieved.present) {
    out += "null";
    return;
  }
  AppendJsonObject(out, achieved);
  out.pop_back();  // the object's closing brace
  // PowerFigures may still be not present, which writes "power_w":null: the key then says that
  // this network can have powers but the answer holds none.
  if (HasPowerKey(answer)) {
    out += ",\"power_w\":";
    AppendJsonObject(out, PowerFigures(answer));
  }
  AppendJsonWorst(out, answer);
  out += '}';
}

}  // namespace

namespace {
// The characters that stand for themselves inside a JSON string, by code.
constexpr std::array<bool, 256> PlainJson = [] {
  // True for codes 0x20 to 0x7E but for the quote and the backslash. The rest stay false and take
  // the slower path in AppendJsonString, DEL and the bytes of UTF-8 sequences among them.
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

bool IsPlainJson(unsigned char c) {
  return PlainJson[c];
}
}  // namespace

void AppendJsonString(OutputBuffer& out, std::string_view text) {
  out += '"';
  // i advances inside the loop, because one pass may take a whole run, a UTF-8 sequence or a
  // single character. For a"b the passes take a, the quote and b, and write a\"b.
  for (std::size_t i = 0; i < text.size();) {
    // A run of plain characters at once: most texts are nothing else.
    std::size_t plain = i;
    while (plain < text.size() && IsPlainJson(static_cast<unsigned char>(text[plain]))) ++plain;
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      constexpr char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 15];
    } else if (c >= 0x80) {
      const std::size_t length = base::Utf8Length(text, i);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out += text.substr(i, length);
        i += length;
      }
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

void AppendJsonAnswer(OutputBuffer& out, const CalcAnswer& answer) {
  const CalcRequest& request = answer.request;
  // None of the request is shown after a usage error: its members are nulls, and optional keys
  // such as search or netlist do not appear. The 2 in the literal must stay equal to StatusUsage.
  if (answer.status == StatusUsage) {
    out +=
        "{\"network\":null,\"tolerance\":null,\"status\":2,\"inputs\":null,\"resistors\":null,"
        "\"achieved\":null,\"error\":";
    AppendJsonString(out, answer.error);
    out += "}\n";
    return;
  }
  out += "{\"network\":";
  AppendJsonString(out, request.network);
  out += ",\"tolerance\":";
  AppendJsonString(out, request.toleranceText);
  AppendJsonSet(out, request);
  out += ",\"status\":";
  // One character is enough for statuses 0 to 2; a status above 9 would not come out as a digit.
  out += static_cast<char>('0' + answer.status);
  out += ",\"inputs\":";
  AppendJsonObject(out, InputFigures(answer));
  // rcalc's value stands in inputs and again beside them. Its series and noise figures become
  // members of the answer itself, not of an object of their own.
  if (request.kind == RequestKind::Rcalc) {
    out += ",\"value\":";
    AppendJsonString(out, request.value);
    AppendJsonMembers(out, SeriesFigures(answer));
    AppendJsonMembers(out, NoiseFigures(answer));
    AppendJsonCombinations(out, answer);
  }
  AppendJsonResistors(out, answer);
  const FigureList padLoss = PadLossFigures(answer);
  if (padLoss.present) AppendJsonMembers(out, padLoss);
  AppendJsonAchieved(out, answer);
  AppendJsonSearch(out, answer);
  if (request.netlist) {
    out += ",\"netlist\":";
    if (answer.status == StatusResults) {
      AppendJsonString(out, answer.netlist);
    } else {
      out += "null";
    }
  }
  out += ",\"error\":";
  if (answer.status == StatusResults) {
    out += "null";
  } else {
    AppendJsonString(out, answer.error);
  }
  out += "}\n";
}

void AppendTextAnswer(OutputBuffer& out, const CalcAnswer& answer) {
  if (answer.status != StatusResults) return;
  const CalcRequest& request = answer.request;
  out += "request network=";
  out += request.network;
  out += " tolerance=";
  out += request.toleranceText;
  AppendTextSet(out, request);
  AppendTextLine(out, "", InputFigures(answer));
  if (request.kind == RequestKind::Rcalc) {
    AppendTextLine(out, "series", SeriesFigures(answer));
    AppendTextLine(out, "noise", NoiseFigures(answer));
    AppendTextCombinations(out, answer);
    return;
  }
  const FigureList padLoss = PadLossFigures(answer);
  if (padLoss.present) AppendTextLine(out, "pad_loss", padLoss);
  for (const ResistorAnswer& r : answer.resistors) {
    out += r.name;
    out += ' ';
    AppendTextLine(out, r.roleTag, ResistorFigures(r));
    if (r.build) AppendTextParts(out, answer, r);
  }
  const FigureList achieved = AchievedFigures(answer);
  if (achieved.present) AppendTextLine(out, "achieved", achieved);
  const FigureList power = PowerFigures(answer);
  if (power.present) AppendTextLine(out, "power", power);
  AppendTextWorst(out, answer);
  AppendTextSearch(out, answer);
  if (request.netlist) {
    // The subcircuit as it is, after a line that says how many lines it has.
    const std::size_t lines =
        static_cast<std::size_t>(std::count(answer.netlist.begin(), answer.netlist.end(), '\n'));
    out += "netlist lines=";
    AppendSevenDigits(out, static_cast<double>(lines));
    out += '\n';
    // Copied as it stands, without escapes. The lines were counted by their line ends, so the text
    // has to end with one for the next answer to start on a line of its own.
    out += answer.netlist;
  }
}

void AppendErrorLine(OutputBuffer& out, int line, std::string_view message) {
  out += "velmor-calc: ";
  if (line > 0) {
    out += "line ";
    // 16 characters hold a 32-bit int above 0, which has 10 digits at most. to_chars adds no
    // terminating zero; the pointer it returns marks the end for append.
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
    out += ": ";
  }
  out += message;
  out += '\n';
}

}  // namespace cli

namespace cli::testing {

std::string JsonString(const std::string& text) {
  OutputBuffer out;
  AppendJsonString(out, text);
  // The view points into out, which ends with the function, so the text is copied.
  return std::string(out.view());
}

std::string JsonNumber(double value) {
  OutputBuffer out;
  AppendJsonNumber(out, value);
  return std::string(out.view());
}

std::string JsonNumber(const std::optional<double>& value) {
  return value ? JsonNumber(*value) : "null";
}

}  // namespace cli::testing
