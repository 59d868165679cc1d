#pragma once
// The buffer velmor-calc writes its answers into: the few operations of
// std::string that the writers use, without a call into the library for
// every piece. Its storage grows and is kept, so a batch allocates it once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace cli {

class OutputBuffer {
 public:
  OutputBuffer() = default;
  // It points into its own storage: copies would point into the original's.
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  OutputBuffer& operator+=(std::string_view text) {
    append(text.data(), text.data() + text.size());
    return *this;
  }
  OutputBuffer& operator+=(char c) {
    if (at_ == limit_) Grow(1);
    *at_++ = c;
    return *this;
  }
  void push_back(char c) { *this += c; }
  void append(const char* first, const char* last) {
    const auto count = static_cast<std::size_t>(last - first);
    if (static_cast<std::size_t>(limit_ - at_) < count) Grow(count);
    CopyShort(at_, first, count);
    at_ += count;
  }
  void append(const char* text, std::size_t count) { append(text, text + count); }
  // prefix, text and suffix (literals) at once, with one look for room.
  template <std::size_t PrefixSize, std::size_t SuffixSize>
  void AppendWithin(const char (&prefix)[PrefixSize], std::string_view text,
                    const char (&suffix)[SuffixSize]) {
    char* p = Room(PrefixSize - 1 + text.size() + SuffixSize - 1);
    std::memcpy(p, prefix, PrefixSize - 1);
    p += PrefixSize - 1;
    CopyShort(p, text.data(), text.size());
    p += text.size();
    std::memcpy(p, suffix, SuffixSize - 1);
    at_ = p + SuffixSize - 1;
  }
  // Room for at most `most` more characters, written through the pointer it
  // gives and kept by Extend with the end of what was written.
  char* Room(std::size_t most) {
    if (static_cast<std::size_t>(limit_ - at_) < most) Grow(most);
    return at_;
  }
  void Extend(char* end) { at_ = end; }
  void pop_back() { --at_; }
  char& operator[](std::size_t i) { return data_[i]; }
  std::size_t size() const { return static_cast<std::size_t>(at_ - data_.data()); }
  bool empty() const { return size() == 0; }
  void clear() { at_ = data_.data(); }
  std::string_view view() const { return std::string_view(data_.data(), size()); }

 private:
  // Most pieces are a few characters: two overlapping moves of a machine word
  // or less copy them without a call into the library.
  static void CopyShort(char* to, const char* from, std::size_t count) {
    if (count > 16) {
      std::memcpy(to, from, count);
    } else if (count >= 8) {
      Move<std::uint64_t>(to, from);
      Move<std::uint64_t>(to + count - 8, from + count - 8);
    } else if (count >= 4) {
      Move<std::uint32_t>(to, from);
      Move<std::uint32_t>(to + count - 4, from + count - 4);
    } else if (count > 0) {
      to[0] = from[0];
      to[count / 2] = from[count / 2];
      to[count - 1] = from[count - 1];
    }
  }
  template <typename Word>
  static void Move(char* to, const char* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
  }

  void Grow(std::size_t count) {
    const std::size_t used = size();
    data_.resize(std::max(data_.size() * 2, used + count + 4096));
    at_ = data_.data() + used;
    limit_ = data_.data() + data_.size();
  }

  std::vector<char> data_;
  char* at_ = nullptr;     // the end of what is written
  char* limit_ = nullptr;  // the end of the storage
};

}  // namespace cli
