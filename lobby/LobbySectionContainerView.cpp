/*
 * Stacks the content views of the lobby's side pane in one place and shows one through a row of
 * segment buttons. Two separate switches decide what is seen: hidden chooses between the ring and
 * tournament previews by the game model, and alpha chooses the segment. setTable() hands the row
 * to every content, works out the segments it offers and goes back to the first for a different
 * row. setupView() has to run before setContent() and setTable(), as it puts a view into every
 * slot.
 */
#include "lobby/LobbySectionContainerView.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Variant2.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

namespace {

// Read afresh from the shared filters at each call, so a change of game model shows at the next
// setTable() or change of segment.
bool inRingGames() { return engine::PokerFilters::shared().gameModel == engine::LobbyGameModel::ring; }

const char* titleKey(LobbySectionContainerView::Showcase type) {
  switch (type) {
    case LobbySectionContainerView::Showcase::preview:
      return "LOBBY.SEGMENT.PREVIEW";
    case LobbySectionContainerView::Showcase::waitingList:
      return "LABEL.WAITINGLIST";
    case LobbySectionContainerView::Showcase::mixTable:
      return "LOBBY.SEGMENT.MIXTABLE";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // about a new segment without a title.
  return "LOBBY.SEGMENT.PREVIEW";
}

}  // namespace

void LobbySectionContainerView::setupView() {
  // Plain views fill the slots first, so later code can use content.view without a null check.
  for (auto& content : contents_) content.view = ui::View::make<BaseView>();
  updateAvailableTypes();
  addContentViews();
}

void LobbySectionContainerView::setContent(Slot slot, Content content) {
  auto& kept = contents_[static_cast<int>(slot)];
  // Read before the old view is dropped, so that swapping content does not bring a hidden slot
  // into view.
  const bool hidden = kept.view && kept.view->isHidden();
  const double alpha = kept.view ? kept.view->alpha() : 0;
  if (kept.view) kept.view->removeFromSuperview();
  kept = std::move(content);
  if (!kept.view) kept.view = ui::View::make<BaseView>();
  // The new view takes the place and the look of the one it replaces.
  placeContent(kept.view);
  kept.view->setHidden(hidden);
  kept.view->setAlpha(alpha);
  // The row may have been set before this content came, so it is shown at once.
  if (kept.show) kept.show(table_);
}

void LobbySectionContainerView::setTable(engine::LobbyRow row) {
  const engine::LobbyRow old = std::move(table_);
  table_ = std::move(row);
  // Contents out of sight get the row too, so a segment is up to date when it is chosen.
  for (auto& content : contents_)
    if (content.show) content.show(table_);
  content(Slot::previewRing).view->setHidden(!inRingGames());
  content(Slot::previewTournament).view->setHidden(inRingGames());
  updateAvailableTypes();
  // Another row (or none after one, or one after none) opens on the first segment; a live
  // refresh of the same row keeps the one chosen.
  const bool sameRow = (!old && !table_) || (old && table_ && old->id == table_->id);
  // Position 0 is the preview in every list of segments, so this always leads back to it.
  if (!sameRow) {
    selectedItem_ = 0;
    applySelection();
  }
}

// A position outside the current segments is stored but leaves the shown content as it was.
void LobbySectionContainerView::selectSegment(int at) {
  selectedItem_ = at;
  applySelection();
}

void LobbySectionContainerView::updateAvailableTypes() {
  // Preview always comes first. The positions after it depend on the row: the mixed-games segment
  // is at 1 without a waiting list and at 2 with one.
  std::vector<Showcase> types{Showcase::preview};
  if (table_) {
    if (table_->hasWaitingList) types.push_back(Showcase::waitingList);
    if (engine::variant2FromServerNumber(table_->variant) == engine::Variant2::mixedGames)
      types.push_back(Showcase::mixTable);
  }
  availableTypes_ = std::move(types);
  rebuildSegmentButtons();
}

void LobbySectionContainerView::rebuildSegmentButtons() {
  for (auto& button : segmentButtons_) button->removeFromSuperview();
  segmentButtons_.clear();
  auto weak = weakSelf<LobbySectionContainerView>();
  for (std::size_t i = 0; i < availableTypes_.size(); ++i) {
    const Showcase type = availableTypes_[i];
    auto button = ui::View::make<SelectableButton>();
    // The tag holds the segment's type while the tap below passes its position. They must not be
    // mixed up, since positions shift with the row.
    button->setTag(static_cast<int>(type));
    button->setAccessibilityIdentifier("lobby.segment." + std::to_string(static_cast<int>(type)));
    button->titleLabel()->setText(engine::clean(titleKey(type)));
    const int index = static_cast<int>(i);
    button->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, index](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->selectSegment(index);
    }));
    // Selected by type, so the chosen segment stays marked when a live refresh makes new buttons.
    button->setSelected(type == currentType_);
    addSubview(button);
    button->makeConstraints([i](layout::ConstraintMaker& make) {
      make.top.equalToSuperview();
      make.left.equalToSuperview().offset(kSegmentStep * static_cast<double>(i));
      make.width.equalTo(kSegmentWidth);
      make.height.equalTo(kSegmentHeight);
    });
    segmentButtons_.push_back(button);
  }
}

void LobbySectionContainerView::placeContent(const std::shared_ptr<ui::View>& view) {
  addSubview(view);
  view->setCornerRadius(12);
  view->setClipsToBounds(true);
  view->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(kContentTop);
    make.left.right.bottom.equalToSuperview();
  });
}

void LobbySectionContainerView::addContentViews() {
  for (auto& content : contents_) {
    placeContent(content.view);
    // Starts on the preview segment with the ring pane, whatever the filters say; setTable() then
    // sets the hidden flags by game model.
    content.view->setAlpha(0);
  }
  content(Slot::previewRing).view->setAlpha(1);
  content(Slot::previewTournament).view->setAlpha(1);
  content(Slot::previewTournament).view->setHidden(true);
}

void LobbySectionContainerView::applySelection() {
  if (selectedItem_ >= 0 && selectedItem_ < static_cast<int>(availableTypes_.size())) {
    const Showcase chosen = availableTypes_[static_cast<std::size_t>(selectedItem_)];
    // The contents are switched only when the type changes, but the buttons below are marked every
    // time.
    if (chosen != currentType_) {
      currentType_ = chosen;
      updateVisibleContent();
    }
  }
  for (auto& button : segmentButtons_) button->setSelected(button->tag() == static_cast<int>(currentType_));
}

void LobbySectionContainerView::updateVisibleContent() {
  content(Slot::previewRing).view->setHidden(!inRingGames());
  content(Slot::previewTournament).view->setHidden(inRingGames());
  for (auto& content : contents_) content.view->setAlpha(0);
  switch (currentType_) {
    case Showcase::preview:
      // Both previews become opaque; the hidden flags set above let only one of them be seen.
      content(Slot::previewRing).view->setAlpha(1);
      content(Slot::previewTournament).view->setAlpha(1);
      break;
    case Showcase::waitingList:
      content(Slot::waitingList).view->setAlpha(1);
      break;
    case Showcase::mixTable:
      content(Slot::mixTablePreview).view->setAlpha(1);
      break;
  }
}

}  // namespace app
