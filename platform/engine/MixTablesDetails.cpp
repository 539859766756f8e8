#include "platform/engine/MixTablesDetails.h"

#include <algorithm>

#include "platform/engine/Protocol.h"

namespace engine {

namespace r = protocol::row;
using foundation::jsonBool;
using foundation::jsonInt;

MixTableRotation MixTableRotation::fromJson(const foundation::Json& j) {
  return MixTableRotation{static_cast<int>(jsonInt(j, r::kVariant)),
                          jsonBool(j, r::kDoubleBoard),
                          static_cast<int>(jsonInt(j, r::kLimit)),
                          jsonInt(j, r::kSmallBlind),
                          jsonInt(j, r::kBigBlind),
                          jsonInt(j, r::kAnte),
                          jsonInt(j, r::kBringIn)};
}

std::optional<MixTablesDetails> MixTablesDetails::fromJson(const foundation::Json& j) {
  auto id = foundation::jsonOptionalInt(j, protocol::field::kTableId);
  if (!id) return std::nullopt;
  MixTablesDetails d;
  d.tableID = *id;
  d.handsPerVariant = static_cast<int>(jsonInt(j, r::kHandsPerVariant));
  d.currentIndex = static_cast<int>(std::max<int64_t>(0, jsonInt(j, "currentIndex")));
  if (const auto* steps = foundation::jsonMember(j, r::kRotation); steps && steps->is_array())
    for (const auto& step : *steps)
      if (step.is_object()) d.rotation.push_back(MixTableRotation::fromJson(step));
  return d;
}

const MixTableRotation* MixTablesDetails::current() const {
  if (rotation.empty()) return nullptr;
  return &rotation[static_cast<std::size_t>(currentIndex) % rotation.size()];
}

std::optional<Variant2> MixTablesDetails::variant() const {
  const MixTableRotation* step = current();
  return step ? variant2FromServerNumber(step->variant) : std::nullopt;
}

bool MixTablesDetails::isDoubleBoard() const {
  const MixTableRotation* step = current();
  return step && step->doubleBoard;
}

}  // namespace engine
