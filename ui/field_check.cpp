// The pure side of number fields: checking a typed text and showing a value.
#include "ui/field_check.h"

#include <algorithm>
#include <cmath>

#include "core/base/float_chars.h"
#include "core/base/text.h"
#include "ui/field_edit.h"

namespace ui {

namespace {

bool IsDecimal(const std::string& s) {
  std::size_t i = s.empty() || s[0] != '-' ? 0 : 1;
  int digits = 0, points = 0;
  for (; i < s.size(); ++i) {
    if (base::IsDigit(s[i])) {
      ++digits;
    } else if (s[i] == '.' && points == 0) {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// The text without the blanks around it; false when a blank stands between
// its characters ("1 2" is no 12), or before them where leading blanks are not
// allowed.
bool OneWord(const std::string& text, bool leadingBlanks, std::string& word) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    word.clear();
    return true;
  }
  if (first > 0 && !leadingBlanks) return false;
  word = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  return word.find(' ') == std::string::npos;
}

// Fixed notation in the "C" way whatever the locale says about the point.
std::string Fixed(double value, int decimals) {
  char buf[400];  // the largest double has 309 integer digits
  const auto result = base::ToCharsFixed(buf, buf + sizeof buf, value, decimals);
  if (result.ec != std::errc()) return std::string();
  std::string s(buf, result.ptr);
  // A value that rounds to zero shows no sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string FormatFixedPoint(const std::string& picture, double value) {
  const std::size_t dot = picture.find('.');
  const int fracWidth = static_cast<int>(picture.size() - dot - 1);
  const std::string s = Fixed(value, fracWidth);
  const std::size_t point = s.find('.');
  const std::string intPart = s.substr(0, point);
  const std::string fracPart = point == std::string::npos ? std::string() : s.substr(point + 1);
  if (s.empty() || intPart.size() > dot) {
    std::string overflow(picture.size(), '*');
    overflow[dot] = '.';
    return overflow;
  }
  return base::PadLeft(intPart, static_cast<int>(dot)) + "." + fracPart;
}

}  // namespace

FieldCheck CheckNumberField(const std::string& picture, const std::string& text, double minimum,
                            double maximum, double& value) {
  if (text.size() > picture.size()) return FieldCheck::IllegalCharacter;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!FitsPicture(picture[i], text[i])) return FieldCheck::IllegalCharacter;
  // A fixed point splits the text in a whole part, which may stand anywhere
  // before the point (the point key leaves it where it was typed), and the
  // decimals, which start right after it.
  const std::size_t dot = picture.find('.');
  std::string number;
  bool whole = true, decimals = true;
  if (dot == std::string::npos) {
    whole = OneWord(text, true, number);
  } else {
    std::string fraction;
    whole = OneWord(text.substr(0, std::min(dot, text.size())), true, number);
    decimals = OneWord(dot < text.size() ? text.substr(dot + 1) : std::string(), false, fraction);
    if (!fraction.empty()) number += "." + fraction;
  }
  if (!whole || !decimals) return FieldCheck::InvalidNumber;
  double v = 0;
  if (!number.empty()) {
    if (!IsDecimal(number)) return FieldCheck::InvalidNumber;
    const char* first = number.c_str();
    // from_chars takes no leading "+" and knows no locale: exactly the texts IsDecimal lets in.
    if (base::FromChars(first, first + number.size(), v).ec != std::errc())
      return FieldCheck::InvalidNumber;
  }
  if (minimum != maximum && (v < minimum || v > maximum)) return FieldCheck::OutOfRange;
  value = v;
  return FieldCheck::Ok;
}

std::string FormatNumberField(const std::string& picture, int decimals, bool rightJustify,
                              double value) {
  const int width = static_cast<int>(picture.size());
  if (!std::isfinite(value)) return std::string(picture.size(), '*');
  if (picture.find('.') != std::string::npos) return FormatFixedPoint(picture, value);
  for (int d = std::max(decimals, 0); d >= 0; --d) {
    std::string s = Fixed(value, d);
    if (s.empty()) continue;
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    if (static_cast<int>(s.size()) <= width)
      return rightJustify ? base::PadLeft(s, width) : base::PadRight(s, width);
  }
  return std::string(picture.size(), '*');
}

const char* FieldCheckMessage(FieldCheck check) {
  switch (check) {
    case FieldCheck::IllegalCharacter:
      return "Illegal character entered.";
    case FieldCheck::InvalidNumber:
      return "Invalid number format.";
    case FieldCheck::OutOfRange:
      return "Number is out of range.";
    case FieldCheck::Ok:
      break;
  }
  return "";
}

}  // namespace ui
