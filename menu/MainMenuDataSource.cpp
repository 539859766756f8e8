/*
 * Turns the skin's features, the session and the stored preferences into the ordered rows of the
 * menu, and carries out the rows that change a setting. buildOptions() replaces the whole list and
 * reloads the delegate's table; nothing edits a row in place. Each switch row captures the value
 * it shows and, when tapped, writes the opposite and builds again. The expansion flags and
 * r2tState live on the object, so they survive a rebuild. Rows that open a screen mostly go
 * through the delegate, which is looked up at the tap.
 */
#include "menu/MainMenuDataSource.h"

#include "menu/MainMenuActions.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/WebShopSetting.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/StackPreferences.h"
#include "platform/engine/UserStanding.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/TableView.h"
#include "ui/platform/Notifications.h"

namespace app {

namespace {
// The main window's navigation controller reads it to allow or refuse rotation.
constexpr const char* kAutoRotateDisabledKey = "auto_rotate_disabled";

std::string localised(const char* key) { return foundation::capitalized(engine::clean(key)); }
// Lower-cases the translation before capitalising it, for texts whose own capitals should not
// carry over into the row.
std::string localisedLower(const char* key) {
  return foundation::capitalized(foundation::lowerCased(engine::clean(key)));
}

// The settings' web-shop record: four flags, of which one must be on.
bool webShopOffered() {
  const auto& setting = engine::SessionManager::shared().setting();
  // No settings in the session yet counts as no shop.
  if (!setting) return false;
  namespace set = engine::protocol::setting;
  const auto* shop = foundation::jsonMember(setting->raw, set::kWebShop);
  // A missing record, or a value that is not a JSON object, hides the shop as well.
  if (!shop || !shop->is_object()) return false;
  // A flag missing from the record reads as false. With tickets alone set, the first pass finds
  // nothing and the second returns true.
  for (const char* flag : {set::kWebShopChips, set::kWebShopTickets, set::kWebShopAvatars, set::kWebShopBundles})
    if (foundation::jsonBool(*shop, flag, false)) return true;
  return false;
}

void stopLoopingSounds() {
  auto& sounds = engine::SoundManager::shared();
  // Held by value, so stopping a sound cannot disturb the list being walked.
  const auto looping = sounds.looping();
  for (const auto& name : looping) sounds.stopSound(name);
}

ui::Color labelColor(engine::R2TState state) { return ui::Color::from(engine::selectedLabelColor(state)); }
}  // namespace

// Created at the first call and the same object from then on. The gifts row reads its handler at
// the tap, so the handler may be set or replaced after the rows were built.
MainMenuActions& MainMenuActions::shared() {
  static MainMenuActions actions;
  return actions;
}

std::shared_ptr<MainMenuDataSource> MainMenuDataSource::make() {
  // The constructor is private, which rules out make_shared. The shared_ptr must exist before
  // buildOptions() runs: until then weak_from_this() is empty, and every action wrapped by
  // weakly() would do nothing for good.
  std::shared_ptr<MainMenuDataSource> ds(new MainMenuDataSource());
  const auto& user = engine::SessionManager::shared().currentUser();
  // Without a user or a stored choice the setting starts as off.
  ds->r2tState = user && user->preferences.r2tPreference ? *user->preferences.r2tPreference : engine::R2TState::off;
  ds->buildOptions();
  return ds;
}

// The rows are stored in options, so an action holding a strong pointer to this object would keep
// it alive in a cycle. The weak pointer is locked at the tap, and that lock keeps the object alive
// until the action returns.
std::function<void()> MainMenuDataSource::weakly(std::function<void(MainMenuDataSource&)> action) {
  return [weak = weak_from_this(), action = std::move(action)] {
    if (auto self = weak.lock()) action(*self);
  };
}

void MainMenuDataSource::callDelegate(const std::function<void(MainMenuDelegate&)>& command) {
  // The locked pointer also keeps the delegate alive while the command runs.
  if (auto d = delegate.lock()) command(*d);
}

// Collects the rows in a local list, in the order they appear on screen, and then swaps it in. The
// swap destroys the old rows with their actions, one of which may have led here, so a caller must
// run a copy of the action, as MainMenuView::didSelectRow does.
void MainMenuDataSource::buildOptions() {
  using Opt = MainMenuCellOption;
  const auto& skin = engine::Skin::shared();
  const auto& menuSkin = engine::SkinFeatures::shared();
  const auto& features = menuSkin.featureSettings;
  const auto& session = engine::SessionManager::shared();
  // Makes a row action from a delegate method. Both the data source and the delegate are checked
  // at the tap, so rows built before the delegate is set work once it is.
  auto command = [this](void (MainMenuDelegate::*op)()) {
    return weakly([op](MainMenuDataSource& self) { self.callDelegate([op](MainMenuDelegate& d) { (d.*op)(); }); });
  };
  std::vector<Opt> rows;
  if (features && features->cashierEnabled.value_or(false))
    rows.push_back(Opt::normal({localised("LABEL.CASHIER"), command(&MainMenuDelegate::openCashier)}));
  if (menuSkin.rakeback)
    rows.push_back(Opt::normal({engine::clean("MENU.TRUE_RAKEBACK"), command(&MainMenuDelegate::openRakeback)}));
  // Needs no weakly(), because the handler belongs to the shared MainMenuActions and not to this
  // object.
  rows.push_back(Opt::normal({engine::clean("MENU.BONUSES_TICKETS"), [] {
                                auto& show = MainMenuActions::shared().showGiftsAndTickets;
                                if (show) show();
                              }}));
  rows.push_back(
      Opt::normal({engine::clean("MENU.TRANSACTION_HISTORY"), command(&MainMenuDelegate::openTransactionHistory)}));
  if (menuSkin.runItTwice) rows.push_back(runItTwiceRow());

  auto table = engine::TablePreferences::standard();
  // Captured by the row's action. With muted false, the tap calls toggleMute(false), which stores
  // true, and the rebuilt row captures true, so the next tap reverses it.
  const bool muted = table.isMuted();
  rows.push_back(Opt::switchType(
      {muted, localised("LABEL.MUTESOUNDS"), weakly([muted](MainMenuDataSource& self) { self.toggleMute(muted); })}));
  const bool autoMuck = table.autoMuckEnabled();
  rows.push_back(Opt::switchType({autoMuck, localised("LABEL.AUTOMUCK"),
                                  weakly([autoMuck](MainMenuDataSource& self) { self.toggleAutoMuck(autoMuck); })}));
  // The lock is offered only where the skin allows all orientations.
  if (skin.orientation == engine::SkinOrientation::all) {
    const bool locked = foundation::Preferences::standard().boolean(kAutoRotateDisabledKey, false);
    rows.push_back(
        Opt::switchType({locked, engine::clean("LABEL.LOCKORIENTATION"),
                         weakly([locked](MainMenuDataSource& self) { self.toggleOrientationLock(locked); })}));
  }
  // Ring games and tournaments keep separate settings, so each has its own row.
  const bool inBB = engine::stacksInBB();
  rows.push_back(Opt::switchType({inBB, engine::clean("MENU.STACKS_BB_RING"), weakly([inBB](MainMenuDataSource& self) {
                                    engine::setStacksInBB(!inBB);
                                    self.buildOptions();
                                  })}));
  const bool inBBTournament = engine::stacksInBBTournament();
  rows.push_back(Opt::switchType(
      {inBBTournament, engine::clean("MENU.STACKS_BB_TOURNAMENT"), weakly([inBBTournament](MainMenuDataSource& self) {
         engine::setStacksInBBTournament(!inBBTournament);
         self.buildOptions();
       })}));
  rows.push_back(Opt::normal({localised("BUTTON.HANDHISTORY"), command(&MainMenuDelegate::openHandHistory)}));
  if (webShopOffered())
    rows.push_back(Opt::normal({localisedLower("BUTTON.SHOP"), command(&MainMenuDelegate::openShop)}));
  rows.push_back(Opt::normal({localisedLower("LABEL.SKINSETTINGS"), weakly([](MainMenuDataSource& self) {
                                // The delegate is only tested here, not called: the screen is
                                // opened by the callback, and only while the menu panel exists.
                                if (self.delegate.lock() && self.openSkinSettings) self.openSkinSettings();
                              })}));
  rows.push_back(
      Opt::normal({engine::clean("MENU.SLIDER_SHORTCUTS"), command(&MainMenuDelegate::openSliderShortcuts)}));
  if (session.setting() && session.setting()->selfExclusionEnabled)
    rows.push_back(Opt::normal({localised("LABEL.SELFEXCLSION"), command(&MainMenuDelegate::openSelfExclusion)}));
  rows.push_back(Opt::normal({localised("LABEL.RESETPASSWORD"), command(&MainMenuDelegate::showResetPassword)}));
  const auto& user = session.currentUser();
  // With no user the row is shown; only a known user whose status is notOffered loses it.
  if (!user || engine::bugReportingStatusOf(*user) != engine::BugReportingStatus::notOffered)
    rows.push_back(Opt::normal({engine::clean("REPORT.TITLE"), command(&MainMenuDelegate::openIssueReport)}));
  if (features && features->legalEnabled.value_or(false)) rows.push_back(legalRow());
  // Must stay last, because the menu view gives the final row its own background.
  rows.push_back(Opt::normal({localised("TEXT.LOGOUT"), command(&MainMenuDelegate::logout)}));

  // Swapped in before the reload, since the table reads its row count and cells from options. The
  // build inside make() has no delegate and reloads nothing.
  options = std::move(rows);
  if (auto d = delegate.lock())
    if (auto* table = d->tableView()) table->reloadData();
}

MainMenuCellOption MainMenuDataSource::runItTwiceRow() {
  using Ex = MainMenuCellOption::ExpandableViewData;
  using R = engine::R2TState;
  Ex row;
  row.label = localised("LABEL.RUN2TIMES") + engine::clean("MENU.R2T.GLOBAL");
  row.isExpanded = isExpandedR2T;
  row.toggleExpand = weakly([](MainMenuDataSource& self) {
    self.isExpandedR2T = !self.isExpandedR2T;
    self.buildOptions();
  });
  // On and off share the text "R2T", so only the colour can tell them apart on the collapsed row.
  row.selectedLabel = r2tState == R::alwaysAsk ? "R2T?" : "R2T";
  row.selectedColor = labelColor(r2tState);
  struct Choice {
    const char* key;
    R state;
    const char* hint;
  };
  for (const Choice& c : {Choice{"MENU.R2T.ON", R::on, "R2T"}, Choice{"MENU.R2T.OFF", R::off, "R2T"},
                          Choice{"MENU.R2T.ASK", R::alwaysAsk, "R2T?"}}) {
    Ex::Option option;
    option.label = engine::clean(c.key);
    // The three states differ, so at most one choice is marked. With r2tState off, the second gets
    // true and the others false.
    option.type = Ex::Option::Selectable{r2tState == c.state};
    option.hint = Ex::Option::Hint{labelColor(c.state), c.hint};
    option.onAction = weakly([state = c.state](MainMenuDataSource& self) { self.selectRunItTwice(state); });
    row.options.push_back(std::move(option));
  }
  return MainMenuCellOption::expandable(std::move(row));
}

MainMenuCellOption MainMenuDataSource::legalRow() {
  using Ex = MainMenuCellOption::ExpandableViewData;
  // Dereferenced without a test: featureSettings must be set, which buildOptions() checks before
  // calling this.
  const auto& f = *engine::SkinFeatures::shared().featureSettings;
  Ex row;
  row.label = engine::clean("MENU.LEGAL");
  row.selectedLabel = "";
  row.selectedColor = ui::Color::clear();
  row.isExpanded = isExpandedLegal;
  row.toggleExpand = weakly([](MainMenuDataSource& self) {
    self.isExpandedLegal = !self.isExpandedLegal;
    self.buildOptions();
  });
  // A link the skin does not give is left out.
  for (const auto& [key, link] :
       {std::pair{"MENU.LEGAL.PRIVACY", f.privacyPolicyURL}, std::pair{"MENU.LEGAL.TERMS", f.termsURL},
        std::pair{"MENU.LEGAL.RESPONSIBLE_GAMING", f.responsibleGamingURL}}) {
    if (!link || link->empty()) continue;
    Ex::Option option;
    option.label = engine::clean(key);
    option.type = Ex::Option::Normal{};
    // The link is copied into the action, because the list being looped over ends with the loop.
    option.onAction = weakly([l = *link](MainMenuDataSource& self) { self.openLegalLink(l); });
    row.options.push_back(std::move(option));
  }
  return MainMenuCellOption::expandable(std::move(row));
}

// Lifting the mute starts the lobby sound again; muting stops the sounds that loop.
void MainMenuDataSource::toggleMute(bool wasOn) {
  engine::TablePreferences::standard().setIsMuted(!wasOn);
  if (wasOn)
    engine::SoundManager::playSound(engine::SoundManager::kLobbySound, true);
  else
    stopLoopingSounds();
  buildOptions();
}

// The room gets the new state as a number, 0 if it was on and 1 if it was off; the preference gets
// the same state as a boolean.
void MainMenuDataSource::toggleAutoMuck(bool wasOn) {
  // The room first: what the preference says must be what the room plays.
  engine::setAutoMuck(wasOn ? 0 : 1);
  engine::TablePreferences::standard().setAutoMuckEnabled(!wasOn);
  buildOptions();
}

void MainMenuDataSource::toggleOrientationLock(bool wasOn) {
  foundation::Preferences::standard().set(kAutoRotateDisabledKey, !wasOn);
  buildOptions();
}

void MainMenuDataSource::selectRunItTwice(engine::R2TState state) {
  // Set at once, without waiting for an answer, so the rebuilt row shows the new choice. The
  // user's stored preference is read only in make().
  r2tState = state;
  // Off is sent as 0 and on as 1; alwaysAsk keeps the 2.
  int value = 2;
  if (state == engine::R2TState::on) value = 1;
  if (state == engine::R2TState::off) value = 0;
  engine::setRunItTwice(0, value);
  buildOptions();
}

void MainMenuDataSource::openLegalLink(const std::string& link) {
  // Only announces the link; opening it is left to whoever observes the notification.
  foundation::NotificationCenter::defaultCenter().post(NotificationCenterNames::openSafariURL, link);
}

}  // namespace app
