#pragma once
// The room's lobby: cash tables, sit-and-gos, scheduled tournaments and Spin&Gos, generated
// from a seed, and kept alive by a repeating timer on the run loop's clock: bots sit down and
// leave, waiting lists form, averages drift, tournaments open, fill, start and finish.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/LobbyEntry.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/RunLoop.h"

namespace runloop {
class Timer;
}

namespace engine::room {

// The entries of the lobby, in order. Each entry lives on its own (shared), so the dealer's and
// the tournaments' hold of a row stays valid while rows are added and removed around it.
class LobbyEntries {
 public:
  using Store = std::vector<std::shared_ptr<LobbyEntry>>;
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = LobbyEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const LobbyEntry*;
    using reference = const LobbyEntry&;
    explicit const_iterator(Store::const_iterator it) : it_(it) {}
    reference operator*() const { return **it_; }
    pointer operator->() const { return it_->get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(it_++); }
    difference_type operator-(const const_iterator& o) const { return it_ - o.it_; }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }

   private:
    Store::const_iterator it_;
  };
  explicit LobbyEntries(const Store& store) : store_(store) {}
  const_iterator begin() const { return const_iterator(store_.begin()); }
  const_iterator end() const { return const_iterator(store_.end()); }
  std::size_t size() const { return store_.size(); }
  bool empty() const { return store_.empty(); }
  const LobbyEntry& operator[](std::size_t i) const { return *store_[i]; }
  const LobbyEntry& front() const { return *store_.front(); }
  const LobbyEntry& back() const { return *store_.back(); }

 private:
  const Store& store_;
};

class Lobby {
 public:
  // Tournaments are numbered from here on, in the order the lobby makes them.
  static constexpr std::int64_t kFirstTournamentId = 3000001;
  struct Removed {
    std::int64_t id;
    GameKind kind;
  };
  struct Changes {
    std::vector<std::int64_t> ring{};         // cash tables that changed
    std::vector<std::int64_t> tournaments{};  // every other kind
    std::vector<std::int64_t> added{};        // new entries, at the end of the list
    std::vector<Removed> removed{};           // entries gone from the list
    bool empty() const { return ring.empty() && tournaments.empty() && added.empty() && removed.empty(); }
  };

  // Builds the whole lobby at once; `now` is the run loop time the schedule is laid out from.
  // Live updates tick on `loop` (the room's run loop).
  Lobby(const RoomConfig& config, double wallClockAtZero, double now,
        runloop::RunLoop& loop = runloop::RunLoop::main());
  ~Lobby();
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  LobbyEntries entries() const { return LobbyEntries(entries_); }
  const LobbyEntry* find(std::int64_t id) const;
  // For the dealer, which keeps the seats of the tables it deals at (entries marked `dealt`,
  // which the live drift leaves alone).
  LobbyEntry* mutableEntry(std::int64_t id);
  // The entry itself, for a holder that must outlive its removal from the list.
  std::shared_ptr<LobbyEntry> share(std::int64_t id) const;
  std::size_t size() const { return entries_.size(); }

  // A new cash table at the end of the list, with bots seated as a fresh table's; its id.
  std::int64_t openCashTable(double now);
  // Takes the entry out of the list; what was removed (null when no such id). Holders of the
  // entry keep it alive.
  std::shared_ptr<LobbyEntry> remove(std::int64_t id);
  // A cash table closes or opens every so many ticks (chance per tick); 0 keeps the list fixed.
  void setTableTurnover(double chancePerTick) { turnover_ = chancePerTick; }
  double wallClockAtZero() const { return wallClockAtZero_; }

  // {"tables": [...]} of the kinds in the mask (GameKindMask bits).
  foundation::Json tablesJson(int kindMask, double now) const;
  foundation::Json entryJson(std::int64_t id, double now) const;

  // One step of live change at time `now`; what changed.
  Changes tick(double now);
  // Ticks every interval of the config on the run loop's clock until stopped or destroyed.
  void startLiveUpdates(std::function<void(const Changes&)> onChange);
  void stopLiveUpdates();
  bool liveUpdatesRunning() const { return timer_ != nullptr; }

  static const std::vector<SpinMultiplier>& spinMultipliers();

 private:
  LobbyEntry makeCash(std::int64_t id, Random& r);
  LobbyEntry makeSitAndGo(std::int64_t id, Random& r);
  LobbyEntry makeTournament(std::int64_t id, Random& r, double now);
  LobbyEntry makeSpinAndGo(std::int64_t id, Random& r);
  bool tickCash(LobbyEntry& e);
  bool tickTournament(LobbyEntry& e, double now, Random& r);
  void seatBot(LobbyEntry& e, std::size_t seat, const std::string& name, Random& r);

  RoomConfig config_;
  runloop::RunLoop& loop_;
  double wallClockAtZero_;
  BotNames names_;
  Random live_;
  void reindex();
  void turnover(double now, Changes& changes);

  LobbyEntries::Store entries_;
  std::unordered_map<std::int64_t, std::size_t> index_;
  Random churn_;
  Random newTables_;
  double turnover_ = 0;
  std::int64_t nextCashId_ = 0;
  std::shared_ptr<runloop::Timer> timer_;
};

}  // namespace engine::room
