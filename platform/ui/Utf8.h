#pragma once
// Code-point arithmetic on UTF-8 strings, for editing by characters as the platform counts them.

#include <cstddef>
#include <string>

namespace ui::utf8 {

inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

inline std::size_t length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += !isContinuation(c);
  return n;
}

// Byte offset of the code point at index; s.size() past the end.
inline std::size_t byteOffset(const std::string& s, std::size_t index) {
  std::size_t i = 0;
  for (std::size_t b = 0; b < s.size(); ++b) {
    if (isContinuation(static_cast<unsigned char>(s[b]))) continue;
    if (i == index) return b;
    ++i;
  }
  return s.size();
}

// The code points [start, start + count).
inline std::string substr(const std::string& s, std::size_t start, std::size_t count) {
  std::size_t b0 = byteOffset(s, start);
  std::size_t b1 = byteOffset(s, start + count);
  return s.substr(b0, b1 - b0);
}

inline std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  out.reserve(unit.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

}  // namespace ui::utf8
