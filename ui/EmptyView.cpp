#include "ui/EmptyView.h"

#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

void EmptyView::didInit() {
  BaseView::didInit();
  if (!coverText_) return;
  label->string(*coverText_).color(ui::Color::white());
  background(design::Colors::primaryBackgroundColor());
}

void EmptyView::setupView() {
  setBackgroundColor(ui::Color::clear());
  label->font(AppFont::customFont(14))
      .color(design::Colors::inactiveText())
      .lines(2)
      .string(engine::clean("LABEL.LOADING"))
      .alignment(ui::TextAlignment::center);
  addSubview(label);
  label->fillBackground(0);
  updateForLobby();
}

void EmptyView::updateForLobby() {
  const auto& filters = engine::PokerFilters::shared();
  if (engine::EnginePreferences::standard().isLoadingLobby()) {
    label->setText(engine::clean("LABEL.LOADING"));
  } else if (filters.filtersApplied()) {
    label->setText(kNoGamesMatchFilters);
  } else if (!filters.tableSearchText.get().empty()) {
    label->setText(engine::clean("LABEL.NODATA") + "\n" + engine::clean("PLACEHOLDER.SEARCH") + ": " +
                   filters.tableSearchText.get());
  } else {
    label->setText(engine::clean("LABEL.NODATA"));
  }
}

}  // namespace app
