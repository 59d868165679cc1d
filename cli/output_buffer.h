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
  OutputBuffer& operator+=(std::string_view text) {
    append(text.data(), text.data() + text.size());
    return *this;
  }
  OutputBuffer& operator+=(char c) {
    if (size_ == data_.size()) Grow(1);
    data_[size_++] = c;
    return *this;
  }
  void push_back(char c) { *this += c; }
  void append(const char* first, const char* last) {
    const auto count = static_cast<std::size_t>(last - first);
    if (data_.size() - size_ < count) Grow(count);
    CopyShort(data_.data() + size_, first, count);
    size_ += count;
  }
  void append(const char* text, std::size_t count) { append(text, text + count); }
  void append(std::size_t count, char c) {
    if (data_.size() - size_ < count) Grow(count);
    std::memset(data_.data() + size_, c, count);
    size_ += count;
  }
  // Room for at most `most` more characters, written through the pointer it
  // gives and kept by Extend with the end of what was written.
  char* Room(std::size_t most) {
    if (data_.size() - size_ < most) Grow(most);
    return data_.data() + size_;
  }
  void Extend(const char* end) { size_ = static_cast<std::size_t>(end - data_.data()); }
  void pop_back() { --size_; }
  char& operator[](std::size_t i) { return data_[i]; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  std::string_view view() const { return std::string_view(data_.data(), size_); }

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

  void Grow(std::size_t count) { data_.resize(std::max(data_.size() * 2, size_ + count + 4096)); }

  std::vector<char> data_;
  std::size_t size_ = 0;
};

}  // namespace cli
