#pragma once
// How a mixed-game table rotates through its variants.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Variant2.h"
#include "platform/foundation/Json.h"

namespace engine {

struct MixTableRotation {
  int variant = 0;  // the server's variant number
  bool doubleBoard = false;
  int limit = 0;  // the server's limit number
  int64_t smallBlind = 0, bigBlind = 0, ante = 0, bringIn = 0;

  static MixTableRotation fromJson(const foundation::Json& j);
};

struct MixTablesDetails {
  int64_t tableID = 0;
  int handsPerVariant = 0;
  std::vector<MixTableRotation> rotation;
  int currentIndex = 0;  // the step of the rotation being dealt

  // The step being dealt; nothing for an empty rotation.
  const MixTableRotation* current() const;
  // Its variant as the screens count them, and whether it is dealt on two boards.
  std::optional<Variant2> variant() const;
  bool isDoubleBoard() const;

  // Nothing without an integer table id.
  static std::optional<MixTablesDetails> fromJson(const foundation::Json& j);
};

}  // namespace engine
