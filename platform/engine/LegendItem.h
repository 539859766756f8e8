#pragma once
// The marks a lobby row can carry (its legend): what each is called and which picture shows it.
// The room names a row's marks by their keys ("fast", "deep", ...).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LegendItem { fast, deep, bounty, rebuy, rabbit };

// Every item, in the order the legend lists them.
const std::vector<LegendItem>& allLegendItems();
// The room's key of the item.
std::string_view legendKey(LegendItem item);
std::optional<LegendItem> legendItemFromKey(std::string_view key);
// The row's marks as items, in the row's order; keys the client does not know are left out, and
// so is a second mention of one item.
std::vector<LegendItem> legendItems(const std::vector<std::string>& keys);
// One of a row's icons as (identifier, flag): flagged, a mark of the row (a LegendItem by its
// number, or kCallTimeLegendId); not flagged, a jackpot the table feeds, by its id.
struct TaggedLegendItem {
  int64_t identifier = 0;
  bool flag = false;
  bool operator==(const TaggedLegendItem&) const = default;
};
inline constexpr int64_t kCallTimeLegendId = 16;

struct LobbyTable;
// The row's icons in the order it shows them: its marks, call time, then its jackpots.
std::vector<TaggedLegendItem> taggedLegendItems(const LobbyTable& row);

// The localised name.
std::string legendName(LegendItem item);
// The image's name in the skin.
std::string legendImageName(LegendItem item);

}  // namespace engine
