/*
 * Supplies the out-of-line parts of the models: label lookup, random identities and sample spells.
 */
#include "bounty/spellviews/VexmireModels.h"

#include <random>

#include "platform/declarative/SystemSymbol.h"

namespace app {

std::string Spell::inactiveLabel() const {
  if (const auto* inactive = std::get_if<Inactive>(&state)) return inactive->label;
  return {};
}

SpellUUID SpellUUID::random() {
  // One generator a thread, seeded on first use, so concurrent draws need no lock.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  return SpellUUID{{engine(), engine()}};
}

const std::vector<Spell>& sampleSpells() {
  // Built once, so the samples keep the same uniqueIDs from call to call.
  static const std::vector<Spell> samples = [] {
    auto trash = declarative::SystemSymbol::image("trash");
    return std::vector<Spell>{Spell("Spell 1", 1, Spell::Available{}, trash),
                              Spell("Spell 2", 2, Spell::Active{}, trash),
                              Spell("Spell 3", 3, Spell::Inactive{"Used"}, trash)};
  }();
  return samples;
}

}  // namespace app
