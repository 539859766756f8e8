#pragma once
// The list of a player's spells, one row each: picture, title and a button naming what the
// user may do ("USE" for a castable spell, "ACTIVE", or why it is out). Only a castable
// spell's button is enabled; it hands the spell's id to the data's onUse. Four spells or more
// scroll.

#include <memory>

#include "bounty/spellviews/VexmireModels.h"
#include "platform/declarative/Node.h"

namespace app {

struct SpellChooserView {
  static constexpr double kRowHeight = 50;
  static constexpr double kImageSize = 40;
  static constexpr double kButtonWidth = 90;
  static constexpr double kButtonHeight = 44;
  static constexpr int kScrollFrom = 4;

  std::shared_ptr<SpellChooserViewData> data;

  declarative::Node body() const;
  // The button text of a state.
  static std::string buttonTitle(const Spell::State& state);
};

}  // namespace app
