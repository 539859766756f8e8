#include "ui/PointerInteractionDelegate.h"

namespace app {

std::optional<ui::PointerStyle> PointerInteractionDelegate::pointerInteractionStyleFor(ui::PointerInteraction&,
                                                                                       const ui::PointerRegion&) {
  return std::nullopt;
}

void PointerInteractionDelegate::pointerInteractionWillEnter(ui::PointerInteraction& interaction,
                                                             const ui::PointerRegion&,
                                                             ui::PointerInteractionAnimating& animator) {
  if (auto* view = interaction.view()) view->setCursor(ui::Cursor::pointingHand);
  if (onEnter) onEnter();
  animator.addAnimations([weak = weak_from_this()] {
    if (auto self = weak.lock(); self && self->onEnterAnimated) self->onEnterAnimated();
  });
}

void PointerInteractionDelegate::pointerInteractionWillExit(ui::PointerInteraction& interaction,
                                                            const ui::PointerRegion&,
                                                            ui::PointerInteractionAnimating& animator) {
  if (auto* view = interaction.view()) view->setCursor(ui::Cursor::arrow);
  if (onExit) onExit();
  animator.addAnimations([weak = weak_from_this()] {
    if (auto self = weak.lock(); self && self->onExitAnimated) self->onExitAnimated();
  });
}

std::shared_ptr<ui::PointerInteraction> PointerInteractionDelegate::attach(ui::View& view) {
  auto interaction = std::make_shared<ui::PointerInteraction>(weak_from_this());
  view.addInteraction(interaction);
  return interaction;
}

}  // namespace app
