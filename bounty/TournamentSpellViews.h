#pragma once
// How a tournament window reaches the spell views of a bounty tournament: it asks the factory
// the application installs for them over its root view, then opens the spell book (a chosen
// spell opens its detail) or one player's earned spells. Header only, so the tournament
// window links nothing of the spell views.

#include <functional>
#include <memory>

#include "platform/engine/TournamentInfo.h"
#include "platform/ui/View.h"

namespace app {

class TournamentSpellViews {
 public:
  virtual ~TournamentSpellViews() = default;
  virtual void showSpellBook() = 0;
  virtual bool isSpellBookShowing() const = 0;
  // The player's earned spells, to read (none can be used from here), under the player's name.
  virtual void showSpellMenu(const engine::TournamentPlayer& player) = 0;
  virtual bool isSpellMenuShowing() const = 0;
};

using TournamentSpellViewsFactory =
    std::function<std::shared_ptr<TournamentSpellViews>(const std::shared_ptr<ui::View>& host)>;

// Empty until the application installs one: the window then offers no spell views.
inline TournamentSpellViewsFactory& tournamentSpellViewsFactory() {
  static TournamentSpellViewsFactory factory;
  return factory;
}

}  // namespace app
