/*
 * Translates the engine's earned spells into chooser rows. mySpells finds the user among the
 * tournament's players and hands that player to bountySpells, which sorts a copy of the spells and
 * gives each a title, a view state and a picture. One table, kStates, supplies the sort rank, the
 * label and the picture number for a state. Titles come from the session's settings, with the
 * engine's own text as the last resort.
 */
#include "bounty/BountySpells.h"

#include <algorithm>

#include "platform/declarative/SystemSymbol.h"
#include "platform/engine/BountySpellDescription.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace app {

namespace {

// Rows are found by the state's numeric value, while rank sets the place in the list: "Taken away"
// at index 3 has rank 6 and so sorts after "Wasted" at index 4 with rank 5.
struct StateRow {
  int rank;
  const char* label;  // for the inactive ones; nullptr for castable and active
  int imageState;
};

// By the engine's state, in its declaration order.
constexpr StateRow kStates[] = {
    {0, "Available", 0}, {1, nullptr, 2},  {4, "Used", 1},   {6, "Taken away", 1},
    {5, "Wasted", 1},    {2, "UsedBB", 1}, {3, "UsedSB", 1}, {7, "Disabled", 1},
};

// A value past the last row reads as Disabled; so does a negative one, which the cast makes huge.
const StateRow& rowOf(engine::PlayerSpellState state) {
  auto i = static_cast<std::size_t>(state);
  return i < std::size(kStates) ? kStates[i] : kStates[7];
}

// Active must be answered before the label is read, because its row holds nullptr.
Spell::State viewState(engine::PlayerSpellState state, bool showsAvailable) {
  if (state == engine::PlayerSpellState::available && showsAvailable) return Spell::Available{};
  if (state == engine::PlayerSpellState::active) return Spell::Active{};
  return Spell::Inactive{rowOf(state).label};
}

ui::ImagePtr spellImage(engine::BountySpellVariant variant, int imageState) {
  if (auto image = ui::Image::named(engine::imageName(variant, imageState))) return image;
  return declarative::SystemSymbol::image("trash");
}

}  // namespace

std::string spellTexts(engine::BountySpellVariant variant) {
  if (const auto& setting = engine::SessionManager::shared().setting()) {
    auto table = engine::bountySpellDescriptions(*setting);
    auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.variant == variant; });
    if (entry != table.end() && !entry->texts.empty()) {
      const std::string& language = engine::Localisation::shared().currentLanguage();
      auto text = std::find_if(entry->texts.begin(), entry->texts.end(),
                               [&](const auto& t) { return t.languageCode == language; });
      // With texts in "en" and "de" and the language "fr", the "en" title is used. A matching text
      // with an empty title goes straight to the kind's own text, not to the first entry.
      const std::string& title = (text != entry->texts.end() ? *text : entry->texts.front()).title;
      if (!title.empty()) return title;
    }
  }
  return engine::text(variant);
}

std::vector<Spell> bountySpells(const engine::TournamentPlayer& player, bool showsAvailable) {
  std::vector<engine::PlayerSpell> earned = player.allEarnedSpells;
  std::stable_sort(earned.begin(), earned.end(),
                   [](const auto& a, const auto& b) { return rowOf(a.state).rank < rowOf(b.state).rank; });
  std::vector<Spell> spells;
  spells.reserve(earned.size());
  for (const auto& spell : earned) {
    // A position the engine cannot map still gives a row, shown as the unknown kind.
    auto variant = engine::bountySpellVariantAtPosition(spell.variant).value_or(engine::BountySpellVariant::unknown);
    spells.emplace_back(spellTexts(variant), engine::spellId(variant), viewState(spell.state, showsAvailable),
                        spellImage(variant, rowOf(spell.state).imageState));
  }
  return spells;
}

std::vector<Spell> mySpells(const engine::ActiveTableModel& table) {
  if (!table.tournamentInfo) return {};
  const auto& session = engine::SessionManager::shared();
  for (const auto& player : table.tournamentInfo->players)
    if (session.isMyid(player.id)) return bountySpells(player, true);
  return {};
}

}  // namespace app
