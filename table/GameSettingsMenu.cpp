#include "table/GameSettingsMenu.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

void GameSettingsMenuDatasource::reloadCells() {
  rows_.clear();
  if (auto menu = provider.lock()) {
    if (auto table = engine::TableManager::shared().table(menu->tableIDProvider->currentValue()))
      rows_.push_back(table->blindAndNameText());
  }
  if (onReload) onReload();
}

GameSettingsMenu::GameSettingsMenu(Passkey key, std::shared_ptr<engine::CurrentTableProvider> provider,
                                   std::shared_ptr<ui::View> mainWindow)
    : PopInView(key, std::move(mainWindow), kWidth), tableIDProvider(std::move(provider)) {}

void GameSettingsMenu::setupContent() {
  side = PopInViewDirection::right;
  applySideStyle();
  datasource.provider = weakSelf<GameSettingsMenu>();

  titleLabel_ = ui::View::make<viewlayer::LabelText>(engine::clean("TITLE.TABLESETTINGS"));
  titleLabel_->setFont(design::customBoldFont(18));
  titleLabel_->setTextColor(design::Colors::primaryText());
  rowsLabel_ = ui::View::make<viewlayer::LabelText>();
  rowsLabel_->setFont(design::customFont(14));
  rowsLabel_->setTextColor(design::Colors::secondaryText());
  rowsLabel_->setNumberOfLines(0);
  buyChips = ui::View::make<viewlayer::BetButton>(true, false, 0);
  buyChips->setAccessibilityIdentifier("table.menu.buyChips");
  buyChips->setTitle(engine::clean("BUTTON.BUYCHIPS"));
  leaveTable = ui::View::make<viewlayer::BetButton>(true, true, 0);
  leaveTable->setAccessibilityIdentifier("table.menu.leaveTable");
  leaveTable->setTitle(engine::clean("BUTTON.LEAVETABLE"));

  auto& panel = *greyView;
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{titleLabel_, rowsLabel_, buyChips, leaveTable})
    panel.addSubview(view);
  titleLabel_->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(24);
    make.left.right.equalToSuperview().inset(20);
  });
  rowsLabel_->makeConstraints([title = titleLabel_](layout::ConstraintMaker& make) {
    make.top.equalTo(title->bottomAnchor()).offset(12);
    make.left.right.equalToSuperview().inset(20);
  });
  buyChips->makeConstraints([rows = rowsLabel_](layout::ConstraintMaker& make) {
    make.top.equalTo(rows->bottomAnchor()).offset(20);
    make.left.right.equalToSuperview().inset(20);
    make.height.equalTo(44);
  });
  leaveTable->makeConstraints([buy = buyChips](layout::ConstraintMaker& make) {
    make.top.equalTo(buy->bottomAnchor()).offset(12);
    make.left.right.equalToSuperview().inset(20);
    make.height.equalTo(44);
  });
  datasource.onReload = [weak = weakSelf<GameSettingsMenu>()] {
    auto self = weak.lock();
    if (!self) return;
    std::string text;
    for (const auto& row : self->datasource.rows()) text += (text.empty() ? "" : "\n") + row;
    self->rowsLabel_->setText(text);
  };
}

void GameSettingsMenu::show() {
  datasource.reloadCells();
  PopInView::show();
}

}  // namespace app
