// The promotional popup after a login: shown once, on the first appearance after a fresh login,
// when the room asks for it and it is not the one shown last.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lobby/InitialPopupModel.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Notification.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/UIMessageDisplayer.h"

namespace app {
namespace {

namespace set = engine::protocol::setting;
using foundation::Json;

class InitialPopupModelTest : public ::testing::Test {
 protected:
  static std::filesystem::path configDir() {
    return std::filesystem::temp_directory_path() / ("zarvo-popup-test-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    std::filesystem::remove_all(configDir());
    std::filesystem::create_directories(configDir());
    ::setenv("ZARVO_CONFIG_DIR", configDir().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configDir()); }
  void SetUp() override {
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { shown.push_back(m); };
  }
  void TearDown() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    engine::SessionManager::shared().resetForTesting();
  }
  static void room(bool showPopup, const std::string& loginMessage, std::optional<int> tournament = std::nullopt) {
    Json raw{{set::kShowPopup, showPopup},
             {set::kPopupTitle, "Sunday Million"},
             {set::kPopupDescription, "Join now"},
             {set::kLoginMessage, loginMessage}};
    if (tournament) raw[set::kPopupTournamentId] = *tournament;
    engine::SessionManager::shared().setSetting(engine::Setting::fromJson(raw));
  }
  static void signIn(bool in) {
    if (in)
      engine::SessionManager::shared().setUser(engine::UserModel::fromJson(Json{{"id", 4}, {"userName", "demo"}}));
    else
      engine::SessionManager::shared().setUser(std::nullopt);
  }
  std::vector<engine::EngineMessage> shown;
};

TEST_F(InitialPopupModelTest, TheFirstAppearanceAfterAFreshLoginDecides) {
  struct Case {
    const char* name;
    bool fresh, showPopup, signedIn, shownBefore, ignore;
    std::string loginMessage;
    std::string expectedTitle;  // "-": nothing shown
    bool freshAfter;
  };
  const Case cases[] = {
      {"the promotion", true, true, true, false, false, "", "Sunday Million", false},
      {"not a fresh login", false, true, true, false, false, "Hi", "-", false},
      {"nobody signed in", true, true, false, false, false, "Hi", "-", true},
      {"shown last time", true, true, true, true, false, "", "-", false},
      {"shown last time, a message", true, true, true, true, false, "Hi", "", false},
      {"ignored", true, true, true, false, true, "Hi", "", false},
      {"no promotion, a message", true, false, true, false, false, "Hi", "", true},
      {"no promotion, no message", true, false, true, false, false, "", "-", true},
  };
  for (const auto& c : cases) {
    auto prefs = engine::EnginePreferences::standard();
    room(c.showPopup, c.loginMessage);
    signIn(c.signedIn);
    prefs.setFreshLogin(c.fresh);
    prefs.setIgnoreInitialPopup(c.ignore);
    prefs.setLastPopupShown(c.shownBefore ? InitialPopupModel::popupKey(*engine::SessionManager::shared().setting())
                                          : std::string("another"));
    shown.clear();
    InitialPopupModel model;
    model.showInitialPopupIfNeeded();
    if (c.expectedTitle == "-") {
      EXPECT_TRUE(shown.empty()) << c.name;
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.name;
      EXPECT_EQ(shown[0].title, c.expectedTitle) << c.name;
      if (c.expectedTitle.empty()) {
        EXPECT_EQ(shown[0].text, c.loginMessage) << c.name;
      }
    }
    EXPECT_EQ(prefs.freshLogin(), c.freshAfter) << c.name;
    // Later appearances show nothing, whatever changed.
    prefs.setFreshLogin(true);
    prefs.setLastPopupShown("another");
    shown.clear();
    model.showInitialPopupIfNeeded();
    EXPECT_TRUE(shown.empty()) << c.name;
  }
}

TEST_F(InitialPopupModelTest, APromotionOfATournamentOpensIt) {
  auto prefs = engine::EnginePreferences::standard();
  room(true, "", 77);
  signIn(true);
  prefs.setFreshLogin(true);
  prefs.setIgnoreInitialPopup(false);
  prefs.setLastPopupShown("another");
  std::vector<int> opened;
  engine::ObservableClass lobby;
  lobby.addListener<int>(engine::NotificationNames::loadPopupTournament, [&](const int& id) { opened.push_back(id); });
  InitialPopupModel model;
  model.showInitialPopupIfNeeded();
  ASSERT_EQ(shown.size(), 1u);
  const auto* actions = std::get_if<std::vector<engine::MessageAction>>(&shown[0].actions);
  ASSERT_TRUE(actions);
  ASSERT_EQ(actions->size(), 2u);
  actions->back().handler();
  EXPECT_EQ(opened, std::vector<int>{77});
  // The same promotion is not shown after the next login.
  prefs.setFreshLogin(true);
  shown.clear();
  InitialPopupModel next;
  next.showInitialPopupIfNeeded();
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace app
