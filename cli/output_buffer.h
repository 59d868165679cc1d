#pragma once
// The buffer velmor-calc writes its answers into: the few operations of
// std::string that the writers use, without a call into the library for
// every piece. Its storage grows and is kept, so a batch allocates it once.
#include <algorithm>
#include <cstddef>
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
    if (count > 0) std::memcpy(data_.data() + size_, first, count);
    size_ += count;
  }
  void append(const char* text, std::size_t count) { append(text, text + count); }
  void append(std::size_t count, char c) {
    if (data_.size() - size_ < count) Grow(count);
    std::memset(data_.data() + size_, c, count);
    size_ += count;
  }
  void pop_back() { --size_; }
  char& operator[](std::size_t i) { return data_[i]; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  std::string_view view() const { return std::string_view(data_.data(), size_); }

 private:
  void Grow(std::size_t count) { data_.resize(std::max(data_.size() * 2, size_ + count + 4096)); }

  std::vector<char> data_;
  std::size_t size_ = 0;
};

}  // namespace cli
