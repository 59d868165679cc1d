#pragma once
// A view of a text, like std::string_view, that is left unset when made: an
// array of them costs nothing until it is filled.
#include <cstddef>
#include <string_view>

namespace cli {

struct TextRef {
  const char* data;
  std::size_t size;
  TextRef() = default;
  constexpr TextRef(std::string_view text) : data(text.data()), size(text.size()) {}
  constexpr operator std::string_view() const { return {data, size}; }
  constexpr bool empty() const { return size == 0; }
};

}  // namespace cli
