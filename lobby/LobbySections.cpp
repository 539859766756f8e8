/*
 * Builds the fixed list of section tabs and converts between two numberings: positions in that
 * list and positions among the tabs the skin leaves visible. Both conversions walk the list and
 * the skin's hide flags in step, as the visible list does, so all three agree on the order. The
 * flags are read again on each call.
 */
#include "lobby/LobbySections.h"

#include "ui/platform/Engine.h"

namespace app {

const std::vector<LobbySection>& lobbySections() {
  static const std::vector<LobbySection> sections = {
      {engine::clean("BUTTON.RINGGAMES"), "lobby_icon_ring"},
      {engine::clean("BUTTON.SITNGO"), "lobby_icon_sng"},
      {engine::clean("BUTTON.TOURNEY"), "lobby_icon_tourney"},
      {engine::clean("BUTTON.SPINNGO"), "lobby_icon_spin"},
  };
  return sections;
}

std::vector<LobbySection> visibleLobbySections() {
  const auto& hidden = engine::Skin::shared().lobbySectionsHidden;
  const auto& all = lobbySections();
  std::vector<LobbySection> out;
  for (std::size_t i = 0; i < all.size() && i < hidden.size(); ++i)
    if (!hidden[i]) out.push_back(all[i]);
  return out;
}

int lobbySectionIndex(int visibleIndex) {
  const auto& hidden = engine::Skin::shared().lobbySectionsHidden;
  int seen = 0;
  for (std::size_t i = 0; i < lobbySections().size() && i < hidden.size(); ++i) {
    if (hidden[i]) continue;
    // With flags {false, true, false, false}, visible index 1 passes over section 1 and gives 2.
    if (seen++ == visibleIndex) return static_cast<int>(i);
  }
  return -1;
}

int visibleIndexOfSection(int sectionIndex) {
  const auto& hidden = engine::Skin::shared().lobbySectionsHidden;
  int seen = 0;
  for (std::size_t i = 0; i < lobbySections().size() && i < hidden.size(); ++i) {
    if (hidden[i]) continue;
    if (static_cast<int>(i) == sectionIndex) return seen;
    ++seen;
  }
  return -1;
}

}  // namespace app
