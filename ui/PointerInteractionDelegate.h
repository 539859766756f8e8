#pragma once
// Pointer enter and exit for any view given a pointer interaction: the hand cursor while the
// pointer is over the view, the arrow again when it leaves, and four callbacks for the owner
// (a highlight on enter and its removal on exit, say). The animated pair runs inside the
// pointer's transition; the interaction holds the delegate weakly, so the owner keeps it.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/PointerInteraction.h"

namespace app {

class PointerInteractionDelegate : public ui::PointerInteractionDelegate,
                                   public std::enable_shared_from_this<PointerInteractionDelegate> {
 public:
  std::function<void()> onEnter = [] {};
  std::function<void()> onExit = [] {};
  std::function<void()> onEnterAnimated = [] {};
  std::function<void()> onExitAnimated = [] {};

  // No style of its own: the cursor the delegate sets on the view applies.
  std::optional<ui::PointerStyle> pointerInteractionStyleFor(ui::PointerInteraction& interaction,
                                                             const ui::PointerRegion& region) override;
  void pointerInteractionWillEnter(ui::PointerInteraction& interaction, const ui::PointerRegion& region,
                                   ui::PointerInteractionAnimating& animator) override;
  void pointerInteractionWillExit(ui::PointerInteraction& interaction, const ui::PointerRegion& region,
                                  ui::PointerInteractionAnimating& animator) override;

  // Adds a pointer interaction with this delegate to the view and returns it.
  std::shared_ptr<ui::PointerInteraction> attach(ui::View& view);
};

}  // namespace app
