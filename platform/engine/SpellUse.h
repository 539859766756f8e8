#pragma once
// One bounty spell cast at a table, as the room tells every player there: who cast it, at whom
// (and whether the target's immunity blocked it), what it did, the facts in two columns and an
// optional block section. The table turns it into the spell-used card.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/foundation/Json.h"

namespace engine {

namespace spell_use {
inline constexpr const char* kEvent = "spell.used";  // a push to the table's watchers: SpellUse
}  // namespace spell_use

struct SpellUse {
  struct Row {
    std::string left, right;
    bool accented = false;
    friend bool operator==(const Row&, const Row&) = default;
  };
  struct Single {
    std::string title, content;
    friend bool operator==(const Single&, const Single&) = default;
  };
  struct Multiple {
    std::string description;
    std::vector<std::string> users;
    friend bool operator==(const Multiple&, const Multiple&) = default;
  };
  using Block = std::variant<Single, Multiple>;

  int64_t tournamentId = 0;
  int64_t tableId = 0;
  int spellId = 0;  // the room's spell id (BountySpellVariant position less 2)
  BountySpellPlayerModel caster;
  std::optional<BountySpellPlayerModel> target;
  bool blocked = false;  // the target's immunity stopped it
  std::string description;
  std::vector<Row> rows;
  std::optional<Block> block;

  // Nothing without a caster, a table or a spell id; a malformed row or block is left out.
  static std::optional<SpellUse> fromJson(const foundation::Json& j);
  foundation::Json toJson() const;
};

}  // namespace engine
