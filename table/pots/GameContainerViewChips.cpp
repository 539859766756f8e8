// The felt's moving parts: chips flying between the seats and the pots. A flying chip is a view
// of its own that lives for one flight; nothing keeps it beyond that, and every delayed step
// holds the felt weakly.

#include <algorithm>

#include "platform/design/Colors.h"
#include "platform/engine/Loggers.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/PokerHorizontalLayout.h"
#include "table/container/GameContainerView.h"

namespace app {

namespace {

void fadeAndRemove(const std::shared_ptr<ui::View>& view, double duration, std::function<void()> done = {}) {
  ui::animate(
      duration, [view] { view->setAlpha(0); },
      [view, done = std::move(done)](bool) {
        view->removeConstraints();
        view->removeFromSuperview();
        if (done) done();
      });
}

}  // namespace

std::shared_ptr<viewlayer::ChipView> GameContainerView::makeFlyingChip(int64_t amount) const {
  auto table = tableData.lock();
  if (!table) return nullptr;
  auto chip = viewlayer::Chipmaker::makeChipView(true, engine::CellPosition{0});
  chip->set(amount, table->currency, table->chipDisplayType());
  return chip;
}

void GameContainerView::flyChip(const std::shared_ptr<viewlayer::ChipView>& chip, ui::View& from, ui::View& to,
                                double delay, std::function<void()> completion) {
  if (!chip) return;
  // The chip sets out from where the source stands now, even when the source moves on (a pot
  // emptied by its result shrinks).
  layoutIfNeeded();
  flyChip(chip, from.convertRectTo(from.bounds(), this), to.convertRectTo(to.bounds(), this), delay,
          std::move(completion));
}

void GameContainerView::flyChip(const std::shared_ptr<viewlayer::ChipView>& chip, foundation::Rect source,
                                foundation::Rect target, double delay, std::function<void()> completion) {
  if (!chip) return;
  // It flies by its frame, solved on its own: a round's end sends every seat's chip at once, and
  // none of them changes the felt's constraints.
  chip->setIsLayoutRoot(true);
  // A chip view has no size of its own (its place gives it one): it flies at a seat's and a
  // pot's chip size, or it would fly as an empty frame and show nothing.
  const auto size = viewlayer::PokerHorizontalLayout::kChipSize;
  auto centredOn = [size](const foundation::Rect& r) {
    return foundation::Rect{r.midX() - size.width / 2, r.midY() - size.height / 2, size.width, size.height};
  };
  chip->setFrame(centredOn(source));
  addSubview(chip);
  auto weak = weakSelf<GameContainerView>();
  ui::animate(
      kChipFlightSeconds, delay, ui::AnimationOptions{}, [chip, end = centredOn(target)] { chip->setFrame(end); },
      [weak, chip, completion = std::move(completion)](bool) mutable {
        runloop::RunLoop::main().asyncAfter(kChipFadeDelay, [weak, chip, completion = std::move(completion)] {
          if (weak.expired()) {
            chip->removeFromSuperview();
            return;
          }
          fadeAndRemove(chip, kChipFlightSeconds, completion);
        });
      });
}

void GameContainerView::moveAllBetsToPot() {
  auto table = tableData.lock();
  if (!table) return;
  struct Bet {
    std::shared_ptr<viewlayer::ChipView> seatChip, flying;
  };
  std::vector<Bet> bets;
  std::vector<int> tags;
  for (const auto& c : chipCells)
    if (c->amount() && *c->amount() >= 1) tags.push_back(c->tag());
  for (int tag : tags) {
    auto seatChip = std::dynamic_pointer_cast<viewlayer::ChipView>(chipCellWithTag(tag));
    if (!seatChip) continue;
    if (!seatChip->amount()) {
      engine::debugPrintPretty("[DEBUG] - Tried moving cell with no money to pot");
      continue;
    }
    auto chip = makeFlyingChip(*seatChip->amount());
    seatChip->set(0, table->currency, table->chipDisplayType());
    bets.push_back({std::move(seatChip), std::move(chip)});
  }
  if (bets.empty()) return;
  // One layout for all of them, with every seat's chip emptied: laid out again for each chip, the
  // window was solved once per seat, the emptied chip just before having changed its size.
  layoutIfNeeded();
  ui::View& pots = *potsStackView();
  const foundation::Rect target = pots.convertRectTo(pots.bounds(), this);
  for (const auto& bet : bets)
    flyChip(bet.flying, bet.seatChip->convertRectTo(bet.seatChip->bounds(), this), target, 0);
}

void GameContainerView::moveChipsToPot(int seatIndex, int64_t amount) {
  auto seatChip = chipCellWithTag(seatIndex);
  if (!seatChip) return;
  flyChip(makeFlyingChip(amount), seatChip->view(), *potsStackView(), 0);
}

void GameContainerView::moveChipsFromPot(int seatIndex, int64_t amount) {
  auto seatChip = chipCellWithTag(seatIndex);
  if (!seatChip) return;
  auto weak = weakSelf<GameContainerView>();
  flyChip(makeFlyingChip(amount), *potsStackView(), seatChip->view(), kChipFadeDelay, [weak, seatIndex] {
    auto self = weak.lock();
    if (self && self->userCellWithTag(seatIndex)) self->reloadCell(seatIndex);
  });
}

void GameContainerView::moveChipsToWinner(int seatIndex, int64_t amount, bool secondBoard) {
  auto table = tableData.lock();
  if (!table) return;
  auto seatChip = chipCellWithTag(seatIndex);
  if (!seatChip) return;
  ui::View& pot = secondBoard ? static_cast<ui::View&>(*r2tPotChipView) : *firstPotChipView;
  auto chip = makeFlyingChip(amount);
  foundation::printLine("👍 moving cell to player");
  auto weak = weakSelf<GameContainerView>();
  // The chip leaves the pot as it was drawn; then the pots show what is left in them.
  flyChip(chip, pot, seatChip->view(), 0, [weak, seatIndex] {
    auto self = weak.lock();
    if (self && self->userCellWithTag(seatIndex)) self->reloadCell(seatIndex);
  });
  updatePots();
  seatChip->set(0, table->currency, table->chipDisplayType());
}

void GameContainerView::placePotAmountLabel() {
  auto table = tableData.lock();
  std::string text = table ? table->potText() : std::string();
  // Without a text (the pots paid) the plate would be left as a bare square over the board.
  potAmountlabel->setBackgroundColor(text.empty() ? ui::Color::clear()
                                                  : design::Colors::primaryBackgroundColor().withAlpha(0.7));
  potAmountlabel->setText(std::move(text));
  // Its placement on the cards is made once: remade with every pot text, it rebuilt the
  // window's whole layout plan at each bet.
  const auto made = potAmountlabel->madeConstraints();
  if (std::any_of(made.begin(), made.end(),
                  [this](const auto& c) { return c->secondItem() == communityCardsView.get(); }))
    return;
  potAmountlabel->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalTo(communityCardsView->topAnchor());
    make.width.lessThanOrEqualToSuperview();
    make.height.lessThanOrEqualToSuperview();
  });
}

}  // namespace app
