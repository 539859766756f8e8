#pragma once
// One entry of a prize reel: what it shows and the value it stands for.

#include <cstdint>
#include <string>

namespace engine {

struct SpinValue {
  std::string text;
  int64_t value = 0;
  friend bool operator==(const SpinValue&, const SpinValue&) = default;
};

}  // namespace engine
