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

class Lobby {
 public:
  struct Removed {
    std::int64_t id;
    GameKind kind;
  };
  struct Changes {
    std::vector<std::int64_t> ring;         // cash tables that changed
    std::vector<std::int64_t> tournaments;  // every other kind
    std::vector<std::int64_t> added;        // new entries, at the end of the list
    std::vector<Removed> removed;           // entries gone from the list
    bool empty() const { return ring.empty() && tournaments.empty() && added.empty() && removed.empty(); }
  };

  // Builds the whole lobby at once; `now` is the run loop time the schedule is laid out from.
  // Live updates tick on `loop` (the room's run loop).
  Lobby(const RoomConfig& config, double wallClockAtZero, double now,
        runloop::RunLoop& loop = runloop::RunLoop::main());
  ~Lobby();
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  const std::vector<LobbyEntry>& entries() const { return entries_; }
  const LobbyEntry* find(std::int64_t id) const;
  // For the dealer, which keeps the seats of the tables it deals at (entries marked `dealt`,
  // which the live drift leaves alone).
  LobbyEntry* mutableEntry(std::int64_t id);
  std::size_t size() const { return entries_.size(); }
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
  std::vector<LobbyEntry> entries_;
  std::unordered_map<std::int64_t, std::size_t> index_;
  std::shared_ptr<runloop::Timer> timer_;
};

}  // namespace engine::room
