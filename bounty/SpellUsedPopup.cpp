/*
 * Shows one cast at a time and redraws it by replacing the hosted view, first without the block
 * section and again when the timer fires.
 */
#include "bounty/SpellUsedPopup.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"

namespace app {

void SpellUsedPopup::present(UsedSpell spell) {
  // A reveal still pending from the previous card would otherwise act on the new one, since the
  // callback works on whatever card_ then holds.
  reveal_.cancel();
  auto weak = weakSelf<SpellUsedPopup>();
  card_ = SpellUsedView{std::move(spell), [weak] {
                          if (auto self = weak.lock()) self->hide();
                        }};
  rebuild();
  if (card_->spell.blockData)
    reveal_ = runloop::RunLoop::main().asyncAfter(kRevealSeconds, [weak] {
      auto self = weak.lock();
      if (!self || !self->card_) return;
      self->card_->showBlocked = true;
      self->rebuild();
    });
  show();
}

void SpellUsedPopup::rebuild() {
  if (host_) host_->removeFromSuperview();
  // The host draws from this copy, so a later change to card_ shows only after another rebuild.
  SpellUsedView view = *card_;
  host_ = declarative::HostingView::make([view] { return view.body(); });
  host_->setAccessibilityIdentifier("spellUsed.card");
  containerView()->addSubview(host_);
  host_->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  setContainerSize(ContainerSize{ContainerSide::fixed(SpellUsedView::kWidth), ContainerSide::fixed(view.height())});
}

}  // namespace app
