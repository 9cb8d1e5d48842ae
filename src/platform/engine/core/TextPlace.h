// Where a byte of a text stands, as line and column: for messages about a file's contents.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

struct TextPlace {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The line and column (from 1) of byte `offset` (from 1, as parsers count) of `text`.
inline TextPlace PlaceIn(std::string_view text, std::size_t offset) {
  TextPlace at;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

}  // namespace engine
