/*
 * Builds the panel in setupContent and keeps it current from two sides: show refreshes the rows
 * before sliding in, and each tableUpdated notification runs updateTable. The rows live in
 * datasource, which has this object as its provider and a callback that reloads the table view;
 * the table view then asks this object for the count, cells and heights. When the provider's table
 * is not in the engine's list, the rows keep their count but become blank cells of zero height.
 * The two buttons get no action here, as the owner attaches those.
 */
#include "table/GameSettingsMenu.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/URL.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Image.h"
#include "ui/MainMenuCell.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

// The alpha applies to the whole view, so title and background picture fade together.
void PortraitTableButton::stateDidChange() {
  ui::Button::stateDidChange();
  setAlpha(isEnabled() ? 1.0 : 0.5);
}

// The provider may be null; hasTable and updateTable then behave as if there were no table.
GameSettingsMenu::GameSettingsMenu(Passkey key, std::shared_ptr<engine::CurrentTableProvider> provider,
                                   std::shared_ptr<ui::View> mainWindow)
    : PopInView(key, std::move(mainWindow), kWidth), tableIDProvider_(std::move(provider)) {}

// Asks the engine at each call instead of remembering the answer, so a table that closes while the
// panel is open counts as gone at the next question.
bool GameSettingsMenu::hasTable() const {
  return tableIDProvider_ && engine::TableManager::shared().table(tableIDProvider_->currentValue()) != nullptr;
}

void GameSettingsMenu::setupContent() {
  // Held in a variable because it is needed again below if the user's own picture leaves the view
  // empty.
  auto defaultAvatar = ui::Image::named(engine::SkinImages::named("defaultAvatar"));
  avatarImageView = ui::View::make<AspectFillImage>(defaultAvatar);
  usernameLbl = ui::View::make<LabelText>();
  usernameLbl->setTextColor(ui::Color::white());
  usernameLbl->setFont(customFont(14.5));
  unverifiedLbl = ui::View::make<LabelText>();
  unverifiedLbl->setFont(customFont(11.5));
  unverifiedLbl->setTextColor(design::Colors::accentText());
  // The tick is the application's own picture, not a skin one.
  verifiedTick = ui::View::make<AspectFitImage>(ui::Image::named("check"));
  topContainer = ui::View::make<ui::View>();
  tableView = ui::View::make<ui::TableView>();
  buyChips = ui::View::make<BetButton>(true, false, 0);
  buyChips->setAccessibilityIdentifier("table.menu.buyChips");
  buyChips->setTitleFont(customFont(13));
  buyChips->setTitle(engine::clean("BUTTON.BUY"));
  buyChips->setBackgroundImage(ui::Image::named(engine::SkinImages::ctaMainThemed()));
  buyChips->setTitleColor(ColorManager::colors()[6]);
  leaveTable = ui::View::make<PortraitTableButton>();
  leaveTable->setAccessibilityIdentifier("table.menu.leaveTable");
  leaveTable->setTitleFont(customFont(13));
  leaveTable->setTitle(engine::clean("BUTTON.LEAVETABLE"));
  leaveTable->setBackgroundImage(ui::Image::named(engine::SkinImages::tabInactive()));

  // 1. The verification text, once for the panel's life.
  homeButton = ui::View::make<ui::Button>(ui::ButtonType::custom);
  // Without a user the verification text is empty. The name label gets no text here; updateTable
  // fills it in.
  const auto& user = engine::SessionManager::shared().currentUser();
  unverifiedLbl->setText(!user ? std::string{}
                               : engine::clean(user->isVerified ? "LABEL.VERIFIED" : "LABEL.NOTVERIFIED"));

  // 2. From the left.
  side = PopInViewDirection::left;
  applySideStyle();

  // 3.-5. The header.
  auto& panel = *greyView;
  panel.addSubview(topContainer);
  // Top and left follow the safe area, so the header stays clear of screen cutouts, while the
  // right side runs to the panel's edge.
  topContainer->makeConstraints([&panel](layout::ConstraintMaker& make) {
    make.top.equalTo(panel.safeAreaLayoutGuide().topAnchor());
    make.left.equalTo(panel.safeAreaLayoutGuide().leftAnchor());
    make.right.equalToSuperview();
    make.height.equalTo(kHeaderHeight);
  });
  for (const auto& v :
       std::vector<std::shared_ptr<ui::View>>{avatarImageView, usernameLbl, verifiedTick, unverifiedLbl, homeButton})
    topContainer->addSubview(v);
  // A hidden view still takes part in layout. The name's right edge is tied to this button, so its
  // 40 points and the 8 point margin stay free, and the tick uses 25 of those 48. In a header 330
  // points wide the name runs from 70 to 282, whatever its length.
  homeButton->setHidden(true);
  // Plain pointers for the constraint blocks; the members keep owning the views.
  auto* avatar = avatarImageView.get();
  auto* name = usernameLbl.get();
  auto* home = homeButton.get();
  homeButton->makeConstraints([avatar](layout::ConstraintMaker& make) {
    make.centerY.equalTo(avatar->centerYAnchor());
    make.width.height.equalTo(40);
    make.right.equalToSuperview().offset(-8);
  });
  avatarImageView->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(50);
    make.centerY.equalToSuperview();
    make.left.equalToSuperview().offset(10);
  });
  // The avatar spans 10 to 60 in the 70 point header, so the name takes 12 to 28 and the
  // verification text below it fills 28 to 60.
  usernameLbl->makeConstraints([avatar, home](layout::ConstraintMaker& make) {
    make.left.equalTo(avatar->rightAnchor()).offset(10);
    make.right.equalTo(home->leftAnchor());
    make.top.equalTo(avatar->topAnchor()).offset(2);
    make.height.equalTo(16);
  });
  verifiedTick->makeConstraints([name](layout::ConstraintMaker& make) {
    make.top.equalTo(name->topAnchor()).offset(-1.2);
    make.width.equalTo(25);
    make.height.equalTo(name->heightAnchor());
    make.left.equalTo(name->rightAnchor());
  });
  unverifiedLbl->makeConstraints([avatar, name](layout::ConstraintMaker& make) {
    make.bottom.equalTo(avatar->bottomAnchor());
    make.top.equalTo(name->bottomAnchor());
    make.left.equalTo(name->leftAnchor());
    make.width.equalTo(90);
  });

  // 6. The avatar from the skin's picture address, the default one until it arrives.
  if (user && !user->avatarUrl.empty()) {
    // The parts are joined as they are, so imageBaseUrl has to bring its own trailing slash.
    std::string address = engine::Skin::shared().imageBaseUrl + "avatar/" + user->avatarUrl;
    // An address that does not parse is skipped, which leaves the default avatar from the
    // construction above in place.
    if (foundation::URL::parse(address)) setCachedImage(avatarImageView, address);
    // Covers the case where starting the load has left the view without a picture.
    if (!avatarImageView->image()) avatarImageView->setImage(defaultAvatar);
  }

  // 7. Buy chips under the header.
  auto* header = topContainer.get();
  panel.addSubview(buyChips);
  buyChips->makeConstraints([header](layout::ConstraintMaker& make) {
    make.top.equalTo(header->bottomAnchor()).offset(20);
    make.left.equalTo(header->leftAnchor()).offset(8);
    make.right.equalTo(header->rightAnchor()).offset(-8);
    make.height.equalTo(44);
  });

  // 8.-9. The rows, leave table at their foot.
  auto* buy = buyChips.get();
  panel.addSubview(tableView);
  tableView->makeConstraints([header, buy, &panel](layout::ConstraintMaker& make) {
    make.left.equalTo(header->leftAnchor());
    make.right.equalToSuperview().offset(-8);
    make.top.equalTo(buy->bottomAnchor()).offset(8);
    make.bottom.equalTo(panel.safeAreaLayoutGuide().bottomAnchor());
  });
  tableView->setAccessibilityIdentifier("table.menu.rows");
  // shared_from_this works only once a shared_ptr owns the panel, so this wiring cannot move into
  // the constructor.
  tableView->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
  tableView->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
  tableView->registerCell<MainMenuExpandableCell>(MainMenuExpandableCell::kReuseIdentifier);
  tableView->registerCell<MainMenuSwitchCell>(MainMenuSwitchCell::kReuseIdentifier);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  // Leaves 60 points of scroll room below the footer.
  tableView->setContentInset({0, 0, 60, 0});
  // A table footer takes its size from its frame, hence the explicit rectangle. The width of 330 -
  // 8 = 322 matches the table view's right margin, and the inset of 6 leaves the button 310 by 40.
  auto footer = ui::View::make<ui::View>(ui::Rect{0, 0, kWidth - 8, kFooterHeight});
  footer->addSubview(leaveTable);
  leaveTable->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(6); });
  tableView->setTableFooterView(footer);
  addListener(&GameSettingsMenu::updateTable, engine::NotificationNames::tableUpdated);

  // 10.
  datasource.provider = std::dynamic_pointer_cast<GameSettingsTableProvider>(shared_from_this());
  // The datasource is a member of the panel, so a strong capture would make the panel hold itself
  // and never be freed.
  datasource.onReload = [weak = weakSelf<GameSettingsMenu>()] {
    if (auto self = weak.lock()) self->tableView->reloadData();
  };
  // Comes after the provider and the callback are set, so the first fill already has both.
  datasource.reloadCells();
}

// Refreshing before the slide-in keeps the panel from appearing with the rows of its previous
// opening.
void GameSettingsMenu::show() {
  datasource.reloadCells();
  PopInView::show();
}

void GameSettingsMenu::updateTable() {
  const auto& user = engine::SessionManager::shared().currentUser();
  // Without a user nothing is touched: name, button state and rows stay as they were.
  if (!user) return;
  usernameLbl->setText(user->userName);
  auto table = tableIDProvider_ ? engine::TableManager::shared().table(tableIDProvider_->currentValue()) : nullptr;
  // Disabled when the provider or the table is missing or no chips can be added.
  // PokerTableController applies the same test when it opens the panel.
  buyChips->setEnabled(table && table->canAddChips());
  datasource.reloadCells();
  // No feature record in the skin: both verification views show.
  unverifiedLbl->setHidden(false);
  verifiedTick->setHidden(false);
}

// Does not depend on hasTable, so the count stays in step with the datasource even when the table
// disappears between two reloads.
int GameSettingsMenu::numberOfRows(ui::TableView&, int) { return static_cast<int>(datasource.cells.size()); }

std::shared_ptr<ui::TableViewCell> GameSettingsMenu::cellForRow(ui::TableView& view, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A negative row became a huge unsigned number in the cast, so it fails the same bound check as
  // a row past the end.
  if (!hasTable() || row >= datasource.cells.size()) return ui::View::make<ui::TableViewCell>();
  const auto& cell = datasource.cells[row];
  // Whatever is not expandable is taken for a switch below, so a new kind of row needs its own
  // branch before that.
  if (const auto* expandable = cell.asExpandable()) {
    auto c = std::dynamic_pointer_cast<MainMenuExpandableCell>(
        view.dequeueReusableCell(MainMenuExpandableCell::kReuseIdentifier, indexPath));
    if (c) c->configure(*expandable);
    return c;
  }
  auto c = std::dynamic_pointer_cast<MainMenuSwitchCell>(
      view.dequeueReusableCell(MainMenuSwitchCell::kReuseIdentifier, indexPath));
  if (c) c->configure(*cell.asSwitch());
  return c;
}

std::optional<double> GameSettingsMenu::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (!hasTable() || row >= datasource.cells.size()) return 0.0;
  // An open row grows by 44 points per option: with three options it is 50 + 3 * 44 = 182 high.
  if (const auto* expandable = datasource.cells[row].asExpandable(); expandable && expandable->isExpanded)
    return kRowHeight + kOptionHeight * static_cast<double>(expandable->options.size());
  return kRowHeight;
}

}  // namespace app
