#pragma once
// Cards written as text ("As Kd 7c") for the poker tests; a text that is not one fails the
// test that wrote it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/poker/Card.h"

namespace engine::poker::testing {

inline std::vector<Card> cards(const std::string& text) {
  auto parsed = parseCards(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(std::vector<Card>{});
}

}  // namespace engine::poker::testing
