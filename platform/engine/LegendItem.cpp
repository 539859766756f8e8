#include "platform/engine/LegendItem.h"

#include <algorithm>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/Localisation.h"

namespace engine {

namespace {

struct Entry {
  LegendItem item;
  const char* key;
  const char* nameKey;
};

constexpr Entry kEntries[] = {
    {LegendItem::fast, "fast", "LOBBY.LEGEND.FAST"},       {LegendItem::deep, "deep", "LOBBY.LEGEND.DEEP"},
    {LegendItem::bounty, "bounty", "LOBBY.LEGEND.BOUNTY"}, {LegendItem::rebuy, "rebuy", "LOBBY.LEGEND.REBUY"},
    {LegendItem::rabbit, "rabbit", "LOBBY.LEGEND.RABBIT"},
};

const Entry& entry(LegendItem item) {
  for (const auto& e : kEntries)
    if (e.item == item) return e;
  return kEntries[0];
}

}  // namespace

const std::vector<LegendItem>& allLegendItems() {
  static const std::vector<LegendItem> all = [] {
    std::vector<LegendItem> out;
    for (const auto& e : kEntries) out.push_back(e.item);
    return out;
  }();
  return all;
}

std::string_view legendKey(LegendItem item) { return entry(item).key; }

std::optional<LegendItem> legendItemFromKey(std::string_view key) {
  for (const auto& e : kEntries)
    if (key == e.key) return e.item;
  return std::nullopt;
}

std::vector<LegendItem> legendItems(const std::vector<std::string>& keys) {
  std::vector<LegendItem> out;
  for (const auto& key : keys)
    if (auto item = legendItemFromKey(key); item && std::find(out.begin(), out.end(), *item) == out.end())
      out.push_back(*item);
  return out;
}

std::vector<TaggedLegendItem> taggedLegendItems(const LobbyTable& row) {
  std::vector<TaggedLegendItem> out;
  for (LegendItem item : legendItems(row.legend)) out.push_back({static_cast<int64_t>(item), true});
  if (row.hasCallTime()) out.push_back({kCallTimeLegendId, true});
  for (int64_t id : row.jackpotIds) out.push_back({id, false});
  return out;
}

std::string legendName(LegendItem item) { return clean(entry(item).nameKey); }

std::string legendImageName(LegendItem item) { return std::string("legend_") + entry(item).key; }

}  // namespace engine
