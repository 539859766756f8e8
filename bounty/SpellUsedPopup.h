#pragma once
// The spell-used card over a table: the room's news of a cast shown as a centred popup, its
// block section revealed a second after it comes in, gone on "Okay" or a tap beside it.

#include <memory>
#include <optional>

#include "bounty/spellviews/SpellUsedView.h"
#include "platform/declarative/HostingView.h"
#include "platform/runloop/Cancellable.h"
#include "ui/ReusablePopupView.h"

namespace app {

class SpellUsedPopup : public ReusablePopupView {
 public:
  // Build through ui::View::make<SpellUsedPopup>(false, host).
  using ReusablePopupView::ReusablePopupView;
  std::string typeName() const override { return "SpellUsedPopup"; }
  static constexpr double kRevealSeconds = 1.0;

  // Shows the card of this use (a card still up gives way to it).
  void present(UsedSpell spell);
  const std::optional<SpellUsedView>& card() const { return card_; }
  const std::shared_ptr<declarative::HostingView>& host() const { return host_; }

 private:
  void rebuild();

  std::optional<SpellUsedView> card_;
  std::shared_ptr<declarative::HostingView> host_;
  runloop::Cancellable reveal_;
};

}  // namespace app
