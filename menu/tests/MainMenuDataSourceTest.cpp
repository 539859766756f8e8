/*
 * Checks which rows the main menu offers and what happens when they are pressed. A data source is
 * built from the skin, the session and the stored preferences as they stand at that moment, so a
 * test sets these first and calls make() afterwards. Rows are found by their label and their
 * actions called directly, without a view. The effects are then read from the delegate, the
 * recorded requests, the preferences, the sounds or the posted notifications. An action may
 * rebuild the rows, so a test looks a row up again after pressing it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu/MainMenuDataSource.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/StackPreferences.h"
#include "platform/engine/UserStanding.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Preferences.h"
#include "ui/platform/Notifications.h"
#include "ui/testing/ConfigDirTest.h"
#include "ui/testing/RecordingTransport.h"

namespace app {
namespace {

namespace f = engine::protocol::field;

// Records the commands; owns no table.
class RecordingDelegate : public MainMenuDelegate {
 public:
  // Each command leaves one word, so a test can compare both the choice and the order of the
  // calls.
  void openCashier() override { commands.push_back("cashier"); }
  void openRakeback() override { commands.push_back("rakeback"); }
  void openTransactionHistory() override { commands.push_back("transactions"); }
  void openHandHistory() override { commands.push_back("hands"); }
  void openShop() override { commands.push_back("shop"); }
  void openSliderShortcuts() override { commands.push_back("sliders"); }
  void openSelfExclusion() override { commands.push_back("exclusion"); }
  void showResetPassword() override { commands.push_back("password"); }
  void openIssueReport() override { commands.push_back("report"); }
  void logout() override { commands.push_back("logout"); }
  // With no table to update, the tests see a change in the options of the data source alone.
  ui::TableView* tableView() override { return nullptr; }
  std::vector<std::string> commands;
};

// Gives each test the default skin, an empty session and known preferences. These live in
// process-wide objects, so what one test changes would otherwise reach the next.
class MainMenuDataSourceTest : public testing::ConfigDirTest {
 protected:
  static void SetUpTestSuite() { ConfigDirTest::SetUpTestSuite(); }
  void SetUp() override {
    engine::Skin::shared().resetToDefault();
    engine::SessionManager::shared().resetForTesting();
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().requestTimeout = 0;
    engine::Socket::shared().setTransport(transport);
    engine::SoundManager::shared().clearRecord();
    // The names are copied into a set of their own first, because stopping a sound may change the
    // collection being walked.
    for (const auto& name : std::set<std::string>(engine::SoundManager::shared().looping()))
      engine::SoundManager::shared().stopSound(name);
    // Removing the keys brings back the defaults; writing false would test a stored value instead.
    auto& store = foundation::Preferences::standard();
    for (const char* key : {"auto_rotate_disabled", "engine.stacks_in_bb", "engine.stacks_in_bb_tournament"})
      store.remove(key);
    engine::TablePreferences::standard().setIsMuted(false);
    engine::TablePreferences::standard().setAutoMuckEnabled(false);
  }
  void TearDown() override {
    // The timeout is restored by hand, since the socket goes on to serve other tests in the
    // process.
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().requestTimeout = 15.0;
    engine::SessionManager::shared().resetForTesting();
    engine::Skin::shared().resetToDefault();
  }
  static engine::EnginePreferences prefs() { return engine::EnginePreferences::standard(); }

  // Callers pass just the fields their case is about. The id and the name are set here and
  // overwrite whatever the caller gave for them.
  void signIn(foundation::Json user) {
    user[f::kId] = 7;
    user[f::kUserName] = "demo";
    engine::SessionManager::shared().applyLogin(foundation::Json{{f::kUser, std::move(user)}, {f::kToken, "t"}});
  }
  // Keeps the order of the options, so comparing the result checks the sequence of the rows as
  // well as their presence.
  std::vector<std::string> labels(const MainMenuDataSource& ds) {
    std::vector<std::string> out;
    for (const auto& o : ds.options) {
      if (auto* n = o.asNormal()) out.push_back(n->label);
      if (auto* s = o.asSwitch()) out.push_back(s->label);
      if (auto* e = o.asExpandable()) out.push_back(e->label);
    }
    return out;
  }
  // Returns a pointer into the options, or null when no row has the label. The pointer is good
  // until the rows are rebuilt, so look the row up again after an action instead of keeping it.
  const MainMenuCellOption* row(const MainMenuDataSource& ds, const std::string& label) {
    for (const auto& o : ds.options) {
      if (auto* n = o.asNormal(); n && n->label == label) return &o;
      if (auto* s = o.asSwitch(); s && s->label == label) return &o;
      if (auto* e = o.asExpandable(); e && e->label == label) return &o;
    }
    return nullptr;
  }
  std::vector<engine::RoomRequest> sent(const std::string& name) const { return transport->sentNamed(name); }

  std::shared_ptr<testing::RecordingTransport> transport = std::make_shared<testing::RecordingTransport>();
};

// Takes the full list of 17 rows and, for each skin flag, expects the same list less the named
// rows. Shop and Self-exclusion are absent from it because they come from the session, which is
// empty here.
TEST_F(MainMenuDataSourceTest, TheRowsFollowTheSkinsFlagsInTheirOrder) {
  const std::vector<std::string> all{
      "Cashier",      "True Rakeback", "Bonuses & Tickets",       "Transaction History", "Run It Twice (global)",
      "Mute Sounds",  "Auto Muck",     "Lock orientation",        "Stacks in BB (ring)", "Stacks in BB (tournament)",
      "Hand History", "Skin Settings", "Slider Shortcut Buttons", "Reset Password",      "Report an issue",
      "Legal",        "Log Out"};
  // Filters the full list and so keeps its order: without({"Legal"}) leaves 16 rows with Log Out
  // still last.
  auto without = [&](std::vector<std::string> names) {
    std::vector<std::string> out;
    for (const auto& l : all)
      if (std::find(names.begin(), names.end(), l) == names.end()) out.push_back(l);
    return out;
  };
  struct Case {
    const char* what;
    // Gets both shared objects, since the orientation belongs to the skin and the other switches
    // to its features.
    std::function<void(engine::Skin&, engine::SkinFeatures&)> skin;
    std::vector<std::string> rows;
  };
  // A missing value counts as off for the cashier, and dropping the feature settings as a whole
  // takes Cashier and Legal with it. True Rakeback survives that, because it hangs on a flag
  // outside those settings. Either fixed orientation removes the lock, as there is nothing left to
  // lock.
  const Case cases[] = {
      {"the default skin", [](engine::Skin&, engine::SkinFeatures&) {}, all},
      {"no feature settings", [](engine::Skin&, engine::SkinFeatures& m) { m.featureSettings.reset(); },
       without({"Cashier", "Legal"})},
      {"cashier switch missing",
       [](engine::Skin&, engine::SkinFeatures& m) { m.featureSettings->cashierEnabled.reset(); }, without({"Cashier"})},
      {"legal off", [](engine::Skin&, engine::SkinFeatures& m) { m.featureSettings->legalEnabled = false; },
       without({"Legal"})},
      {"no rakeback", [](engine::Skin&, engine::SkinFeatures& m) { m.rakeback = false; }, without({"True Rakeback"})},
      {"no run it twice", [](engine::Skin&, engine::SkinFeatures& m) { m.runItTwice = false; },
       without({"Run It Twice (global)"})},
      {"landscape only",
       [](engine::Skin& s, engine::SkinFeatures&) { s.orientation = engine::SkinOrientation::landscape; },
       without({"Lock orientation"})},
      {"portrait only",
       [](engine::Skin& s, engine::SkinFeatures&) { s.orientation = engine::SkinOrientation::portrait; },
       without({"Lock orientation"})},
  };
  for (const auto& c : cases) {
    // The previous case changed the shared skin. Without the reset its flags would add up, and a
    // case that writes through featureSettings would find it empty after the second one.
    engine::Skin::shared().resetToDefault();
    // Has to come before make(), which reads the flags while it builds the rows.
    c.skin(engine::Skin::shared(), engine::SkinFeatures::shared());
    auto ds = MainMenuDataSource::make();
    EXPECT_EQ(labels(*ds), c.rows) << c.what;
  }
}

// The report row goes away for status 0 alone; a blocked account, status 2, keeps it, as does a
// menu with nobody signed in. Shop and Self-exclusion need a setting that turns them on.
TEST_F(MainMenuDataSourceTest, TheSessionDecidesTheReportShopAndSelfExclusionRows) {
  struct Case {
    const char* what;
    std::function<void()> session;
    bool report, shop, exclusion;
  };
  // One open department is enough for the shop: tickets alone gives the row, and four times false
  // gives none. The last case also leaves out selfExclusionEnabled, which counts as off.
  const Case cases[] = {
      {"nobody signed in", [] {}, true, false, false},
      {"an account that may report",
       [this] {
         signIn({{f::kBugReportingStatus, 1}});
       },
       true, false, false},
      {"an account blocked from reporting",
       [this] {
         signIn({{f::kBugReportingStatus, 2}});
       },
       true, false, false},
      {"an account never offered reports",
       [this] {
         signIn({{f::kBugReportingStatus, 0}});
       },
       false, false, false},
      {"a shop with one flag and self-exclusion",
       [] {
         engine::SessionManager::shared().setSetting(engine::Setting::fromJson(foundation::Json{
             {"selfExclusionEnabled", true},
             {"webShop", {{"chips", false}, {"tickets", true}, {"avatars", false}, {"bundles", false}}}}));
       },
       true, true, true},
      {"a shop with every flag off",
       [] {
         engine::SessionManager::shared().setSetting(engine::Setting::fromJson(foundation::Json{
             {"webShop", {{"chips", false}, {"tickets", false}, {"avatars", false}, {"bundles", false}}}}));
       },
       true, false, false},
  };
  for (const auto& c : cases) {
    // Clears the user and the settings of the previous case, so that each case starts from nobody
    // signed in.
    engine::SessionManager::shared().resetForTesting();
    c.session();
    auto ds = MainMenuDataSource::make();
    EXPECT_EQ(row(*ds, "Report an issue") != nullptr, c.report) << c.what;
    EXPECT_EQ(row(*ds, "Shop") != nullptr, c.shop) << c.what;
    EXPECT_EQ(row(*ds, "Self-exclusion") != nullptr, c.exclusion) << c.what;
    // Whatever rows the session adds, Log Out stays at the end.
    EXPECT_EQ(labels(*ds).back(), "Log Out") << c.what;
  }
}

// The room's own game settings, as the engine takes them: the shop row follows the web shop's
// departments the room has open.
TEST_F(MainMenuDataSourceTest, TheRoomsSettingsOpenTheShopRowWhileADepartmentIsOpen) {
  using Shop = engine::room::RoomConfig::WebShop;
  struct Case {
    const char* what;
    Shop shop;
    bool row;
  };
  // Each of the last two cases opens a single department, so a check that looked at one flag alone
  // would fail here.
  const Case cases[] = {
      {"the room's default", Shop{}, true},
      {"every department closed", Shop{false, false, false, false}, false},
      {"only the bundles", Shop{false, false, false, true}, true},
      {"only the avatars", Shop{false, false, true, false}, true},
  };
  for (const auto& c : cases) {
    engine::room::RoomConfig config;
    config.webShop = c.shop;
    // The flags take the whole way from the room's config through its JSON to the engine's
    // setting, so a field name that differs between writer and reader shows up as a wrong row.
    const engine::room::ServerInfo info(config);
    engine::SessionManager::shared().resetForTesting();
    engine::SessionManager::shared().setSetting(engine::Setting::fromJson(info.gameSettings()));
    auto ds = MainMenuDataSource::make();
    EXPECT_EQ(row(*ds, "Shop") != nullptr, c.row) << c.what;
  }
}

// Presses the rows that hand over to the menu's owner and compares the words in order of pressing.
// The labels must exist in the default menu, since row() gives null for a missing one and the
// result is used unchecked.
TEST_F(MainMenuDataSourceTest, CommandRowsGoToTheDelegateWhileItLives) {
  auto ds = MainMenuDataSource::make();
  auto delegate = std::make_shared<RecordingDelegate>();
  ds->delegate = delegate;
  for (const char* label : {"Cashier", "True Rakeback", "Transaction History", "Hand History",
                            "Slider Shortcut Buttons", "Reset Password", "Report an issue", "Log Out"})
    row(*ds, label)->asNormal()->onAction();
  EXPECT_EQ(delegate->commands, (std::vector<std::string>{"cashier", "rakeback", "transactions", "hands", "sliders",
                                                          "password", "report", "logout"}));
  // Copied out of the row, so the action can still be called once the test has let go of the
  // delegate.
  auto logout = row(*ds, "Log Out")->asNormal()->onAction;
  delegate.reset();
  logout();  // the menu is gone: nothing happens, nothing crashes
}

// Goes through the three choices one after another on the same data source. Each must send one
// request, stay expanded, and move the tick to the option chosen.
TEST_F(MainMenuDataSourceTest, RunItTwiceChoicesSendTheGlobalDefaultAndKeepTheRowOpen) {
  auto ds = MainMenuDataSource::make();
  EXPECT_EQ(ds->r2tState, engine::R2TState::off);  // nobody signed in
  // Opened once before the loop; the later checks show that rebuilding the rows does not close it.
  row(*ds, "Run It Twice (global)")->asExpandable()->toggleExpand();
  struct Case {
    const char* option;
    int value;
    const char* shown;
  };
  for (const Case& c :
       {Case{"OFF by Default", 0, "R2T"}, Case{"ON by Default", 1, "R2T"}, Case{"Always Ask by Default", 2, "R2T?"}}) {
    transport->sent.clear();
    // Looked up afresh on each pass, because the previous choice replaced the rows and the old
    // pointer with them.
    const auto* r2t = row(*ds, "Run It Twice (global)")->asExpandable();
    // The action rebuilds the rows, this one among them: it is taken out before it runs.
    std::function<void()> choose;
    for (const auto& o : r2t->options)
      if (o.label == c.option) choose = o.onAction;
    // Stops the test if the label was not found, as calling an empty function would throw.
    ASSERT_TRUE(choose) << c.option;
    choose();
    auto requests = sent(engine::table_settings::kSetRunItTwice);
    ASSERT_EQ(requests.size(), 1u) << c.option;
    // Table id 0 marks the request as the global default and not one for a single table.
    EXPECT_EQ(requests[0].payload[f::kTableId], 0) << c.option;
    EXPECT_EQ(requests[0].payload[engine::table_settings::kValue], c.value) << c.option;
    // The earlier pointer may be stale by now, so the row is searched again before it is read.
    const auto* after = row(*ds, "Run It Twice (global)")->asExpandable();
    EXPECT_TRUE(after->isExpanded) << c.option;
    // OFF and ON both read "R2T" and only the ask choice reads "R2T?", so the tick checked below
    // is what tells the first two apart.
    EXPECT_EQ(after->selectedLabel, c.shown) << c.option;
    // Checks the others too: the chosen option is ticked and the rest are not.
    for (const auto& o : after->options) EXPECT_EQ(o.isTicked(), o.label == c.option) << c.option;
  }
  // Both expandable rows stay as they were left.
  row(*ds, "Legal")->asExpandable()->toggleExpand();
  EXPECT_TRUE(row(*ds, "Legal")->asExpandable()->isExpanded);
  // Opening Legal must not close this row: the two keep their expansion separately.
  EXPECT_TRUE(row(*ds, "Run It Twice (global)")->asExpandable()->isExpanded);
}

// Presses each switch and checks the stored preference, and for some the side effect as well. What
// a row will write is settled when it is built, which the last step shows by pressing an outdated
// copy.
TEST_F(MainMenuDataSourceTest, SwitchesWriteTheNegationOfWhatTheyShowed) {
  auto ds = MainMenuDataSource::make();
  // Sound back on starts the lobby's loop; muting stops every loop.
  row(*ds, "Mute Sounds")->asSwitch()->onAction();
  // The fixture starts with sound on, so the first press mutes and the second, on a newly found
  // row, turns it back.
  EXPECT_TRUE(engine::TablePreferences::standard().isMuted());
  EXPECT_TRUE(engine::SoundManager::shared().looping().empty());
  EXPECT_TRUE(row(*ds, "Mute Sounds")->asSwitch()->isOn);
  row(*ds, "Mute Sounds")->asSwitch()->onAction();
  EXPECT_FALSE(engine::TablePreferences::standard().isMuted());
  // Sound back on leaves at least one loop running, where muting had left none.
  EXPECT_FALSE(engine::SoundManager::shared().looping().empty());

  // Auto-muck reaches the room as well as the preference.
  row(*ds, "Auto Muck")->asSwitch()->onAction();
  auto muck = sent(engine::table_settings::kSetAutoMuck);
  ASSERT_EQ(muck.size(), 1u);
  // The room gets the switch as the number 1, not as a JSON true.
  EXPECT_EQ(muck[0].payload[engine::table_settings::kValue], 1);
  EXPECT_TRUE(engine::TablePreferences::standard().autoMuckEnabled());

  row(*ds, "Lock orientation")->asSwitch()->onAction();
  // The row is phrased as a lock and the key as a disabled rotation, so both are true together.
  EXPECT_TRUE(foundation::Preferences::standard().boolean("auto_rotate_disabled", false));
  EXPECT_TRUE(row(*ds, "Lock orientation")->asSwitch()->isOn);
  row(*ds, "Stacks in BB (tournament)")->asSwitch()->onAction();
  EXPECT_TRUE(engine::stacksInBBTournament());
  // The ring setting must still be off: the two stack switches have separate preferences.
  EXPECT_FALSE(engine::stacksInBB());
  // An action taken twice from the same build writes the same value: it flips what it showed.
  auto stale = row(*ds, "Stacks in BB (ring)")->asSwitch()->onAction;
  stale();
  stale();
  EXPECT_TRUE(engine::stacksInBB());
}

// Stands in for the browser by listening to the notification, then presses the remaining links and
// compares what was posted, in order.
TEST_F(MainMenuDataSourceTest, LegalLinksArePostedForTheBrowserAndAMissingOneIsLeftOut) {
  std::vector<std::string> links;
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      this, NotificationCenterNames::openSafariURL, [&](const foundation::Notification& n) {
        // The pointer form of any_cast yields null for an object of another type instead of
        // throwing, so such a post is skipped.
        if (auto* s = std::any_cast<std::string>(&n.object)) links.push_back(*s);
      });
  // Removed before make(), because the list of links is put together during the build.
  engine::SkinFeatures::shared().featureSettings->responsibleGamingURL.reset();
  auto ds = MainMenuDataSource::make();
  const auto* legal = row(*ds, "Legal")->asExpandable();
  ASSERT_EQ(legal->options.size(), 2u);
  for (const auto& o : legal->options) {
    // These options just open a page, so they cannot be selected as a choice the way those of the
    // run-it-twice row can.
    EXPECT_FALSE(o.isSelectable());
    o.onAction();
  }
  EXPECT_EQ(links, (std::vector<std::string>{"https://zarvo.local/privacy", "https://zarvo.local/terms"}));
  // The observer refers to the local list, so it has to be gone before the test returns.
  foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace app
