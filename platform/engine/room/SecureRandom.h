#pragma once
// Unpredictable bytes from the kernel, for salts, session tokens and one-time codes. Unlike the
// seeded Random these must never repeat between runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::room {

class SecureRandom {
 public:
  static std::vector<std::uint8_t> bytes(std::size_t count);
  // `count` random bytes as lower-case hex (2 * count characters).
  static std::string hex(std::size_t count);
  // A code of `digits` decimal digits, leading zeros kept.
  static std::string digits(int digits);
};

std::string toHex(const std::uint8_t* data, std::size_t size);
std::string toHex(const std::vector<std::uint8_t>& data);
// Empty on malformed input (odd length or a non-hex character).
std::vector<std::uint8_t> fromHex(const std::string& hex);

}  // namespace engine::room
