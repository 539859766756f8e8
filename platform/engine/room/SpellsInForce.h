#pragma once
// What the bounty spells do at a tournament's tables. A cast is checked for its moment first
// and only then used up, so a refused cast loses nothing; its effect then runs at once or stays
// in force until the moment it waits for:
//   Shield (id 1)      the next spell cast at the caster is blocked;
//   Extra Time (2)     30 seconds more on the caster's time bank;
//   Reveal (3)         during a hand the caster plays, the caster (only) sees one hole card of
//                      each opponent still in it;
//   Freeze (4)         the caster sits out the next hand without posting a blind (the spell then
//                      reads UsedBB or UsedSB when it spared a blind);
//   Rob a Player (5)   a tenth of the target's stack (at least a chip, never the last one) goes
//                      to the caster when neither plays a hand; a busted target wastes it;
//   Block (6)          nobody else casts at the caster's table until the table's next hand ends;
//   Double Bounty (0)  the caster's next knockout pays its bounty twice;
//   Mystery (8)        one of Extra Time, Shield, Freeze, Block (Reveal during a hand), drawn;
//   Jackpot Boost (7)  refused: tournament tables have no jackpot.
// Every cast that takes effect is told to each watcher of the table as a SpellUse; a rob also
// as the rob-a-player reel. Chips only ever move from one stack to another.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SpellUse.h"
#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomAnswer.h"

namespace engine::room {

class TableSession;
class Tournament;

class SpellsInForce {
 public:
  static constexpr double kExtraTimeSeconds = 30;

  explicit SpellsInForce(std::uint64_t seed = 1) : random_(seed) {}

  struct Cast {
    std::int64_t caster = 0;
    int spellId = 0;
    std::optional<std::int64_t> target;
  };
  // The caster must sit at the table. Answered with {spellId, identifier, state}.
  RoomAnswer cast(Tournament& tournament, TableSession& table, const Cast& cast);
  // Before the table's next hand is dealt: frozen casters sit it out.
  void configureHand(Tournament& tournament, TableSession& table, poker::HandConfig& config);
  // The table's hand is over and no hand runs there: robs waiting for it are carried out (the
  // tournament reads the stacks afterwards) and the table's Block ends.
  void handEnded(Tournament& tournament, TableSession& table);

  bool shielded(std::int64_t player) const { return shields_.count(player) > 0; }
  bool frozen(std::int64_t player) const { return freezes_.count(player) > 0; }
  std::optional<std::int64_t> blocker(std::int64_t tableId) const;

 private:
  struct Pending {
    std::int64_t caster = 0, target = 0;
    std::string identifier;
    std::int64_t tableId = 0;
  };
  RoomAnswer castKind(Tournament& tournament, TableSession& table, const Cast& cast, int kind, int told);
  void rob(Tournament& tournament, TableSession& table, const Pending& rob, bool tournamentToo);
  void tell(TableSession& table, const SpellUse& use, const std::optional<SpellUse::Block>& casterOnly);

  Random random_;
  std::map<std::int64_t, std::string> shields_;                          // player -> the spell in force
  std::map<std::int64_t, std::string> freezes_;                          // player -> the spell in force
  std::map<std::int64_t, std::pair<std::int64_t, std::string>> blocks_;  // table -> caster, spell
  std::map<std::int64_t, std::int64_t> blockEnds_;                       // table -> the hands played when it ends
  std::vector<Pending> robs_;
};

}  // namespace engine::room
