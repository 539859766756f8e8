#pragma once
// The poker variants the lobby's variant list offers, with the server's variant numbers.

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Variant2 : int { holdem = 1, omaha = 10, omaha5 = 12, mixed = 100 };

// The localisation key of the variant's name ("LABEL.HOLDEM").
std::string variantKey(Variant2 variant);
const std::vector<Variant2>& allVariants();

}  // namespace app
