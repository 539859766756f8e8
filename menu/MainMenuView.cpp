/*
 * Shows the menu as a panel on the left: a table with the player's header on top, the data
 * source's rows below, and a footer holding the version label and, where the skin has help links,
 * a contact button. The table callbacks read datasource->options by index, and a tap runs the
 * action stored in that row. Switches and expandable rows act in place, while a normal row first
 * closes the panel. setupContent() must run before show(), which already uses the table.
 * Notifications refresh the header or reload the table while the view exists.
 */
#include "menu/MainMenuView.h"

#include <algorithm>

#include "menu/SkinSettingsController.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/SoundManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/AppVersionLabel.h"
#include "ui/MainMenuCell.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
void playMenuSound() { engine::SoundManager::playSound(MainMenuView::kMenuSound); }

// The skin's help entries that have a link; nothing when the skin offers no help.
std::vector<engine::HelpOption> helpEntries() {
  // Returns copies, so the caller's list does not depend on the skin's settings afterwards. An
  // empty result also tells setupContactUsButton() to leave the button out.
  std::vector<engine::HelpOption> out;
  const auto& f = engine::SkinFeatures::shared().featureSettings;
  if (!f || !f->helpEnabled.value_or(false) || !f->helpOptions) return out;
  for (const auto& o : *f->helpOptions)
    if (!o.link.empty()) out.push_back(o);
  return out;
}
}  // namespace

MainMenuView::MainMenuView(Passkey key, std::shared_ptr<ui::View> mainWindow, double viewWidth)
    : PopInView(key, std::move(mainWindow), viewWidth), footerLabel(makeAppVersionLabel()) {}

void MainMenuView::setupContent() {
  setAccessibilityIdentifier("menu");
  side = PopInViewDirection::left;
  applySideStyle();
  greyView->setCornerRadius(0);
  // The callbacks capture a plain this, so none of them may fire once the view is gone.
  listener_.addListener(NotificationNames::pointsUpdated, [this](const Notification&) { deliverUpdate(); });
  listener_.addListener(NotificationNames::currencyChanged, [this](const Notification&) { deliverUpdate(); });
  // Needs no new copy of the user, because the header reads the avatar from the session itself.
  listener_.addListener(NotificationNames::avatarResponse, [this](const Notification&) { headerView->refresh(); });
  listener_.addListener(NotificationNames::gameSettingsReceived, [this](const Notification&) { table->reloadData(); });
  listener_.addListener(NotificationNames::userDataReloaded, [this](const Notification&) { table->reloadData(); });
  std::weak_ptr<MainMenuView> weak = weakSelf<MainMenuView>();
  // The header is held by this view, so its callback keeps only a weak pointer back. The profile
  // scene starts once the panel has gone. hide() plays the menu sound itself, so the other branch
  // plays it only when there is nothing to hide.
  headerView->onUserTap = [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (self->isShowing())
      self->hide(true, [] { viewlayer::startOrFocusSceneWithId("zarvo.profile_settings"); });
    else
      playMenuSound();
  };
  // Finds the navigation controller at the tap, not here, so it follows whatever is in the centre
  // at that moment.
  datasource->openSkinSettings = [] {
    auto center = viewlayer::getCenterController();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(center);
    // The centre may be a navigation controller itself or sit inside one. With neither, nothing is
    // pushed.
    if (!nav && center) nav = center->navigationController();
    if (nav) nav->push(std::make_shared<SkinSettingsController>(), true);
  };
  setupTableView();
}

void MainMenuView::setupTableView() {
  table = ui::View::make<ui::TableView>();
  table->setAccessibilityIdentifier("menu.rows");
  // The identifiers must match those cellForRow() asks for, and a class has to be registered
  // before its first cell is dequeued.
  table->registerCell<MainMenuSwitchCell>(MainMenuSwitchCell::kReuseIdentifier);
  table->registerCell<MainMenuCell>(MainMenuCell::kReuseIdentifier);
  table->registerCell<MainMenuExpandableCell>(MainMenuExpandableCell::kReuseIdentifier);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setBackgroundColor(ui::Color::clear());
  // Weak, because this view holds the table and a strong pointer back would form a cycle.
  table->setDataSource(weakSelf<ui::TableViewDataSource>());
  table->setDelegate(weakSelf<ui::TableViewDelegate>());
  greyView->addSubview(table);
  table->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalTo(greyView->safeAreaLayoutGuide()); });
  // Given a height by hand: the version label sits at the bottom and the space above it is for the
  // contact button.
  footer_->setFrame({0, 0, 100, 80});
  footer_->addSubview(footerLabel);
  footerLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.bottom.equalToSuperview();
  });
  table->setTableFooterView(footer_);
  table->setContentInset({0, 0, 20, 0});
}

// The rows and the contact button are brought up to date before the panel appears, and the scroll
// position is reset so that it opens at the top.
void MainMenuView::show() {
  table->reloadData();
  setupContactUsButton();
  PopInView::show();
  playMenuSound();
  table->setContentOffset({0, 0}, false);
  refreshHeader();
}

// Unlike deliverUpdate(), this also measures the header again, so it is the one to use when the
// height or the width may have changed.
void MainMenuView::refreshHeader() {
  headerView->currentUser = engine::SessionManager::shared().currentUser();
  headerView->refresh();
  // Laid out at the table's width so the table knows the header's height.
  const double width = viewWidth;
  // Sets the width before measuring; the height of 1 is only provisional.
  headerView->setFrame({0, 0, width, 1});
  const auto fitting = headerView->systemLayoutSizeFitting({width, 0});
  // Never lower than 78, the header's 70-point top part and the gap of 8 below it. A measured 60
  // becomes 78, while 190 stays 190.
  headerView->setFrame({0, 0, width, std::max(fitting.height, 78.0)});
  // Set again after the resize, so the table takes up the new height.
  table->setTableHeaderView(headerView);
}

void MainMenuView::hide(bool animated, std::function<void()> completion) {
  // When the panel is already hidden the completion is not run, so a caller that depends on it
  // must check isShowing() first. The sound plays either way.
  if (isShowing()) PopInView::hide(animated, std::move(completion));
  playMenuSound();
}

void MainMenuView::updateForOrientation() {
  viewWidth = kWidth;
  refreshHeader();
}

void MainMenuView::deliverUpdate() {
  headerView->currentUser = engine::SessionManager::shared().currentUser();
  headerView->refresh();
}

void MainMenuView::setupContactUsButton() {
  // Runs at every show(), so the button is taken out first. It stays out if the skin has no help
  // links now.
  contactUsButton->removeFromSuperview();
  if (helpEntries().empty()) return;
  // Without this each show() would add another action, and after three of them one tap would ask
  // for three sheets.
  contactUsButton->removeAllActions();
  contactUsButton->setTitle(engine::clean("MENU.CONTACT_US"), design::Colors::accentText());
  contactUsButton->setTitleFont(customFont(14));
  contactUsButton->setAccessibilityIdentifier("menu.contactUs");
  std::weak_ptr<MainMenuView> weak = weakSelf<MainMenuView>();
  contactUsButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
    if (auto self = weak.lock()) self->showHelpOptions(static_cast<ui::Button&>(sender));
  });
  footer_->addSubview(contactUsButton);
  contactUsButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.bottom.equalTo(footerLabel->topAnchor()).offset(2);
  });
}

void MainMenuView::showHelpOptions(ui::Button& sender) {
  // Read again at the tap, since the entries may differ from those the button was set up with.
  const auto entries = helpEntries();
  if (entries.empty()) return;
  auto sheet = ui::AlertController::make(sender.title(ui::ControlState::normal).value_or(""), std::nullopt,
                                         ui::AlertControllerStyle::actionSheet);
  // The sheet goes up once every icon has loaded or failed.
  auto pending = std::make_shared<int>(static_cast<int>(entries.size()));
  // Adds the cancel entry after all the others, and looks up the topmost controller only when the
  // sheet is ready to go up.
  auto present = [sheet]() {
    sheet->addAction(ui::AlertAction::make(engine::clean("BUTTON.CANCEL"), ui::AlertActionStyle::cancel));
    if (auto top = viewlayer::topMostController(viewlayer::mainController())) top->present(sheet, true);
  };
  // Has to run exactly once for each entry: one call too few and the sheet never appears. With
  // three entries, one of them without an icon, the count goes to 2 in the loop below and reaches
  // 0 when the second icon load ends.
  auto done = [pending, present] {
    // Posted to the main run loop, so the sheet is not presented from inside an image callback or
    // the loop below.
    if (--*pending == 0) runloop::RunLoop::main().async(present);
  };
  for (const auto& entry : entries) {
    auto action =
        ui::AlertAction::make(entry.title, ui::AlertActionStyle::defaultStyle, [link = entry.link](ui::AlertAction&) {
          // A link that is no address does nothing.
          auto url = foundation::URL::parse(link);
          if (url && ui::Application::current()) ui::Application::current()->open(*url);
        });
    // Added before its icon is requested, so the entries keep the skin's order whichever load ends
    // first.
    sheet->addAction(action);
    if (entry.iconURL.empty()) {
      done();
      continue;
    }
    std::weak_ptr<MainMenuView> weak = weakSelf<MainMenuView>();
    // The icon is kept only if the load succeeded and the menu still exists, but done() is called
    // regardless, or one failed icon would hold the sheet back.
    loadRemoteImage(entry.iconURL, [weak, title = entry.title, done](const RemoteImageResult& result) {
      if (auto self = weak.lock(); self && result.image) self->helpIcons[title] = result.image;
      done();
    });
  }
}

int MainMenuView::numberOfRows(ui::TableView&, int) { return static_cast<int>(datasource->options.size()); }

std::shared_ptr<ui::TableViewCell> MainMenuView::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto& options = datasource->options;
  const auto row = static_cast<std::size_t>(indexPath.row);
  // An index past the end gets an unfilled cell instead of reading outside the list. A negative
  // row turns into a huge number in the cast and ends here too.
  if (row >= options.size()) return tableView.dequeueReusableCell(MainMenuCell::kReuseIdentifier, indexPath);
  const auto& option = options[row];
  if (const auto* s = option.asSwitch()) {
    auto cell = tableView.dequeueReusableCell(MainMenuSwitchCell::kReuseIdentifier, indexPath);
    if (auto c = std::dynamic_pointer_cast<MainMenuSwitchCell>(cell)) c->configure(*s);
    return cell;
  }
  if (const auto* e = option.asExpandable()) {
    auto cell = tableView.dequeueReusableCell(MainMenuExpandableCell::kReuseIdentifier, indexPath);
    if (auto c = std::dynamic_pointer_cast<MainMenuExpandableCell>(cell)) c->configure(*e);
    return cell;
  }
  // Neither a switch nor expandable, so asNormal() is taken to be set. Text and background are
  // both assigned every time, because a reused cell still carries those of its former row.
  auto cell = tableView.dequeueReusableCell(MainMenuCell::kReuseIdentifier, indexPath);
  cell->textLabel()->setText(option.asNormal()->label);
  // The last row (logging out) stands apart.
  cell->setBackgroundColor(row + 1 == options.size() ? design::Colors::secondaryBackgroundColor() : ui::Color::clear());
  return cell;
}

// An open row grows by one option height per choice: the run-it-twice row with its three choices
// takes kRowHeight plus three times kOptionHeight. Collapsed, it is as tall as the others.
std::optional<double> MainMenuView::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  const auto& options = datasource->options;
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < options.size())
    if (const auto* e = options[row].asExpandable(); e && e->isExpanded)
      return kRowHeight + kOptionHeight * static_cast<double>(e->options.size());
  return kRowHeight;
}

void MainMenuView::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= datasource->options.size()) return;
  // A copy: the action may rebuild the rows.
  const MainMenuCellOption option = datasource->options[row];
  if (const auto* s = option.asSwitch()) {
    if (s->onAction) s->onAction();
    // Switches and expandable rows leave the panel open and skip the menu sound.
    return;
  }
  if (const auto* e = option.asExpandable()) {
    if (e->toggleExpand) e->toggleExpand();
    return;
  }
  if (isShowing()) {
    // Copied out, because option is gone by the time the panel has finished closing.
    auto action = option.asNormal()->onAction;
    // Calls the base class directly: this class's hide() plays the menu sound, which would then be
    // heard twice with the call below. The action waits for the panel to close, and a tap on a
    // panel that is no longer showing runs no action.
    PopInView::hide(true, [action] {
      if (action) action();
    });
  }
  playMenuSound();
}

}  // namespace app
