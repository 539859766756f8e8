/*
 * Two empty holders that take in a view made by the betting subsystem, stretch it over their whole
 * area and pass the table's calls on to its owner.
 */
#include "table/screen/TableBettingSlots.h"

#include "platform/layout/ConstraintMaker.h"

namespace app {

namespace {

// Walks a copy of the child list, because each removal changes the list itself. Null content
// leaves the slot empty.
void fill(ui::View& slot, const std::shared_ptr<ui::View>& content) {
  for (auto& old : std::vector<std::shared_ptr<ui::View>>(slot.subviews())) old->removeFromSuperview();
  if (!content) return;
  slot.addSubview(content);
  content->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

}  // namespace

void BottomBettingBarSlot::install(std::shared_ptr<betting::BottomBettingBar> bar) {
  bar_ = std::move(bar);
  fill(*this, bar_ ? bar_->view() : nullptr);
}

void BottomBettingBarSlot::refresh() {
  if (bar_) bar_->refresh();
}

// An empty slot counts as inactive, so callers need not ask whether a bar is installed.
bool BottomBettingBarSlot::active() const { return bar_ && bar_->active(); }

void BottomBettingBarSlot::setActive(bool active) {
  if (bar_) bar_->setActive(active);
}

void BottomBettingBarSlot::updateActiveState() {
  if (bar_) bar_->updateActiveState();
}

void PreBettingSlot::install(std::shared_ptr<betting::PreBetting> row) {
  row_ = std::move(row);
  fill(*this, row_ ? row_->view() : nullptr);
}

void PreBettingSlot::update(const engine::PlayerTurnChange& turn, const engine::Player& player) {
  if (row_) row_->update(turn, player);
}

}  // namespace app
