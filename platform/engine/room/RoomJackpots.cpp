#include "platform/engine/room/RoomJackpots.h"

#include <algorithm>
#include <vector>

#include "platform/engine/room/BadBeatJackpot.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

bool feedsJackpot(const LobbyEntry& entry) {
  if (entry.kind != GameKind::cash || !TableSession::deals(entry)) return false;
  auto variant = TableSession::pokerVariantOf(entry.variant);
  return variant && BadBeatJackpot::paysOn(*variant);
}

foundation::Json roomJackpots(const Lobby& lobby, Dealer& dealer, int currencyId, std::size_t count) {
  struct Entry {
    std::int64_t id;
    std::string name;
    poker::Chips amount;
  };
  std::vector<Entry> list;
  for (const auto& entry : lobby.entries()) {
    if (entry.currencyId != currencyId || !feedsJackpot(entry)) continue;
    poker::Chips amount = BadBeatJackpot(BadBeatJackpotRules{}, entry.bigBlind).amount();
    if (const TableSession* session = dealer.session(entry.id))
      if (const BadBeatJackpot* jackpot = session->jackpot()) amount = jackpot->amount();
    list.push_back(Entry{entry.id, entry.name, amount});
  }
  const std::size_t shown = std::min(count, list.size());
  std::partial_sort(
      list.begin(), list.begin() + static_cast<std::ptrdiff_t>(shown), list.end(),
      [](const Entry& a, const Entry& b) { return a.amount != b.amount ? a.amount > b.amount : a.id < b.id; });
  foundation::Json out = foundation::Json::array();
  for (std::size_t i = 0; i < shown; ++i)
    out.push_back(foundation::Json{{"id", list[i].id}, {"name", list[i].name}, {"amount", list[i].amount}});
  return out;
}

}  // namespace engine::room
