/*
 * Parses JSON text by recursive descent into a tree of Value nodes, which a test then looks into
 * by key or position. ReadValue picks a reader by the first character, and the array and object
 * readers call back into it for their elements. They all share one cursor that only moves forward,
 * and a false is passed straight up, so the first error ends the read. The tree is filled in along
 * the way, so after a failure it may be partial.
 */
#pragma once
// A strict little JSON reader for the tests of velmor-calc's output: a text
// that is not exactly one valid JSON value fails to read.
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/base/utf8.h"

namespace testjson {

// kind tells which of the other fields counts; the rest keep their defaults.
struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;

  bool Has(const std::string& key) const {
    for (const auto& member : members)
      if (member.first == key) return true;
    return false;
  }
  // A missing key or index reads as null.
  const Value& operator[](const std::string& key) const {
    // kind is not checked: a value that is no object has no members, so a chain of lookups ends in
    // null instead of failing.
    for (const auto& member : members)
      if (member.first == key) return member.second;
    return Missing();
  }
  const Value& operator[](std::size_t index) const {
    return index < items.size() ? items[index] : Missing();
  }
  // True for a missing key as well as a written null; Has tells the two apart.
  bool IsNull() const { return kind == Null; }

 private:
  static const Value& Missing() {
    // Static, so the reference handed out stays valid after the call.
    static const Value missing;
    return missing;
  }
};

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  bool ReadDocument(Value& out) {
    SkipBlanks();
    if (!ReadValue(out)) return false;
    SkipBlanks();
    // Anything left over fails: in "1 2" the cursor stops at 2 of 3.
    return pos_ == text_.size();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }

  bool Literal(const char* word) {
    const std::string w(word);
    // The cursor moves only on a full match, so the next word can be tried from the same place.
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }

  bool ReadValue(Value& out) {
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return ReadObject(out);
    if (c == '[') return ReadArray(out);
    if (c == '"') {
      out.kind = Value::String;
      return ReadString(out.text);
    }
    if (Literal("null")) {
      out.kind = Value::Null;
      return true;
    }
    if (Literal("true")) {
      out.kind = Value::Bool;
      out.boolean = true;
      return true;
    }
    if (Literal("false")) {
      // boolean is not written here; the false comes from the default of a fresh Value.
      out.kind = Value::Bool;
      return true;
    }
    return ReadNumber(out);
  }

  bool ReadNumber(Value& out) {
    // JSON's grammar is narrower than strtod's: no hex, no inf, no leading +.
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const std::size_t digits = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    // Text that starts no value, such as "x" or "nul", also ends here.
    if (pos_ == digits) return false;
    // "0" and "-0.5" pass, "012" does not.
    if (text_[digits] == '0' && pos_ - digits > 1) return false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      const std::size_t fraction = ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ == fraction) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      const std::size_t exponent = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ == exponent) return false;
    }
    out.kind = Value::Number;
    // Only the checked slice is converted: "-1.5e3," gives -1500 and leaves the comma to the
    // caller.
    out.number = std::strtod(text_.substr(start, pos_ - start).c_str(), nullptr);
    return true;
  }

  bool ReadString(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      // Unsigned, or UTF-8 bytes from 0x80 up could turn negative and be refused as control
      // characters below.
      const auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // JSON allows no raw control characters
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          const std::string hex = text_.substr(pos_, 4);
          char* end = nullptr;
          const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
          // strtoul stops at the first character that is no hex digit, so "00g1" fails here.
          if (end != hex.c_str() + 4) return false;
          base::AppendUtf8(out, static_cast<char32_t>(code));
          pos_ += 4;
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool ReadArray(Value& out) {
    out.kind = Value::Array;
    ++pos_;
    SkipBlanks();
    // The empty array needs its own way out, since the loop wants a value first; that is also why
    // "[1,]" fails.
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      // Fresh for each element, because the readers append to what they are given.
      Value item;
      if (!ReadValue(item)) return false;
      out.items.push_back(std::move(item));
      SkipBlanks();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      if (text_[pos_++] != ',') return false;
    }
  }

  bool ReadObject(Value& out) {
    out.kind = Value::Object;
    ++pos_;
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      std::string key;
      // ReadString skips the opening quote without looking at it, so it is checked here.
      if (pos_ >= text_.size() || text_[pos_] != '"' || !ReadString(key)) return false;
      // Keys are compared after their escapes are decoded.
      if (out.Has(key)) return false;  // a key twice is a fault of the writer
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_++] != ':') return false;
      Value member;
      if (!ReadValue(member)) return false;
      out.members.emplace_back(std::move(key), std::move(member));
      SkipBlanks();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == '}') {
        ++pos_;
        return true;
      }
      if (text_[pos_++] != ',') return false;
    }
  }

  // Held by reference: the text must outlive the Reader.
  const std::string& text_;
  std::size_t pos_ = 0;
};

// True when text is exactly one JSON value (blanks around it allowed).
inline bool ReadJson(const std::string& text, Value& out) {
  return Reader(text).ReadDocument(out);
}

}  // namespace testjson
