/*
 * Hosts the chooser inside the popup and feeds it spells. Setup builds one data object shared with
 * the hosting view; update then resizes the container and assigns new spells into that same
 * object, so the hosted view stays in place. Taps travel back through the data's onUse to
 * onTappedSpell.
 */
#include "bounty/SpellMenuWrapperView.h"

#include "bounty/spellviews/SpellChooserView.h"
#include "platform/engine/Loggers.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

void SpellMenuWrapperView::setupView() {
  // The base adds the container and sets up the backdrop tap.
  ReusablePopupView::setupView();
  setupSpellMenu();
}

void SpellMenuWrapperView::setupSpellMenu() {
  // The popup owns the data that owns this closure, so a strong capture would keep the popup alive
  // forever.
  auto onUse = [weak = weakSelf<SpellMenuWrapperView>()](int64_t id) {
    auto self = weak.lock();
    if (self && self->onTappedSpell) self->onTappedSpell(id);
  };
  auto data = std::make_shared<SpellChooserViewData>(std::vector<Spell>{}, std::nullopt, onUse);
  auto host = declarative::HostingView::make([data] { return SpellChooserView{data}.body(); });
  host->setAccessibilityIdentifier("spell.chooser");
  // A repeated setup must take the earlier host off, or two choosers would lie over each other.
  if (spellMenu) spellMenu->view->removeFromSuperview();
  spellMenu = SpellMenu{data, host};
  containerView()->addSubview(host);
  host->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

// Three spells give 150, eleven or more 475, and none gives 0.
double SpellMenuWrapperView::heightFor(std::size_t spells) {
  return static_cast<int>(spells) >= kTallFrom ? kTallHeight : kRowHeight * static_cast<double>(spells);
}

void SpellMenuWrapperView::update(const std::vector<Spell>& spells) {
  std::vector<SpellCache> caches;
  caches.reserve(spells.size());
  for (const auto& spell : spells) caches.push_back(SpellCache{spell.id, spell.state});

  // The size first: an unchanged list still brings it in line.
  ContainerSize size{ContainerSide::fixed(kWidth), ContainerSide::fixed(heightFor(spells.size()))};
  if (!(containerSize() == size)) {
    setContainerSize(size);
    if (spellMenu && spellMenu->view->superview()) spellMenu->view->layoutIfNeeded();
  }

  // Order counts too: the same spells in another sequence are passed on, while a new title or
  // picture alone is not.
  if (caches == mappedSpellsCache) {
    engine::Loggers::warning("Skipped a swiftui update");
    return;
  }
  mappedSpellsCache = std::move(caches);
  if (spellMenu) spellMenu->data->spells = spells;
}

}  // namespace app
