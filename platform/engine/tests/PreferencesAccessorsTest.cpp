#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/foundation/MemoryKeychain.h"

namespace engine {
namespace {

class PreferencesAccessorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("engine-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store_ = std::make_unique<foundation::Preferences>(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  EnginePreferences prefs() { return EnginePreferences(*store_, keychain_); }
  std::string fileBytes() {
    store_->synchronize();
    std::ifstream in(store_->filePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  std::unique_ptr<foundation::Preferences> store_;
  foundation::MemoryKeychain keychain_;
};

TEST_F(PreferencesAccessorsTest, CredentialsGoToTheKeychainNotThePreferencesFile) {
  auto p = prefs();
  p.setRememberMe(true);  // something in the file, so it exists
  EXPECT_FALSE(p.credentials());
  p.setCredentials({"alice@example.org", "s3cret-Pa55"});
  EXPECT_EQ(p.credentials(), (Credentials{"alice@example.org", "s3cret-Pa55"}));

  std::string bytes = fileBytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("s3cret-Pa55"), std::string::npos);
  EXPECT_EQ(bytes.find("alice@example.org"), std::string::npos);
  EXPECT_TRUE(keychain_.password(EnginePreferences::kCredentialsService, EnginePreferences::kCredentialsAccount));

  p.removeCredentials();
  EXPECT_FALSE(p.credentials());
  EXPECT_FALSE(keychain_.password(EnginePreferences::kCredentialsService, EnginePreferences::kCredentialsAccount));
  EXPECT_TRUE(p.rememberMe());
}

TEST_F(PreferencesAccessorsTest, DamagedKeychainEntryReadsAsNoCredentials) {
  keychain_.setPassword(EnginePreferences::kCredentialsService, EnginePreferences::kCredentialsAccount, "not json");
  EXPECT_FALSE(prefs().credentials());
  keychain_.setPassword(EnginePreferences::kCredentialsService, EnginePreferences::kCredentialsAccount,
                        R"({"user":"a"})");
  EXPECT_FALSE(prefs().credentials());
}

TEST_F(PreferencesAccessorsTest, ValuesSurviveAReopenAndDefaultsClearThem) {
  {
    auto p = prefs();
    EXPECT_FALSE(p.appDefaultsUpdated());
    EXPECT_EQ(p.launchCount(), 0);
    EXPECT_FALSE(p.lastLaunchDate());
    p.appLaunched();
    p.appLaunched();
    p.setAppDefaultsUpdated(true);
    p.setSelectedTheme("dark");
    p.setIsUsingTheme(true);
    p.setIsPortraitMode(true);
    p.setLoginMethod(LoginMethod::useRest);
    p.setIsOpeningTournamentSummaryId(42);
    p.setShowRingInfoFeature(false);
    p.setCredentials({"bob", "pw"});
  }
  store_ = std::make_unique<foundation::Preferences>(dir_.string());
  auto p = prefs();
  EXPECT_EQ(p.launchCount(), 2);
  EXPECT_TRUE(p.lastLaunchDate());
  EXPECT_TRUE(p.appDefaultsUpdated());
  EXPECT_EQ(p.selectedTheme(), "dark");
  EXPECT_TRUE(p.isUsingTheme());
  EXPECT_TRUE(p.isPortraitMode());
  EXPECT_EQ(p.loginMethod(), LoginMethod::useRest);
  EXPECT_EQ(p.isOpeningTournamentSummaryId(), 42);
  EXPECT_FALSE(p.showRingInfoFeature());

  p.appDefaults();
  EXPECT_TRUE(p.appDefaultsUpdated());  // the migration's own flag is not an engine default
  EXPECT_EQ(p.launchCount(), 0);
  EXPECT_FALSE(p.selectedTheme());
  EXPECT_FALSE(p.isUsingTheme());
  EXPECT_EQ(p.loginMethod(), LoginMethod::useSocket);
  EXPECT_FALSE(p.isOpeningTournamentSummaryId());
  EXPECT_TRUE(p.showRingInfoFeature());
  EXPECT_FALSE(p.credentials());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PreferencesAccessorsTest, TableSettingsDefaultOnAndEmoticonsShowWithSound) {
  auto p = prefs();
  EXPECT_TRUE(p.showWinningAnimation());
  EXPECT_TRUE(p.showEmptySeat());
  EXPECT_EQ(p.emoticonTextMuteState(), EmoticonMuteState::shown);
  EXPECT_EQ(p.emoticonGifMuteState(), EmoticonMuteState::shown);
  p.setShowWinningAnimation(false);
  p.setShowEmptySeat(false);
  p.setEmoticonTextMuteState(EmoticonMuteState::hidden);
  p.setEmoticonGifMuteState(EmoticonMuteState::muted);
  // Kept apart from each other and across a reload of the file.
  store_->synchronize();
  foundation::Preferences reloaded(dir_.string());
  EnginePreferences again(reloaded, keychain_);
  EXPECT_FALSE(again.showWinningAnimation());
  EXPECT_FALSE(again.showEmptySeat());
  EXPECT_EQ(again.emoticonTextMuteState(), EmoticonMuteState::hidden);
  EXPECT_EQ(again.emoticonGifMuteState(), EmoticonMuteState::muted);
  // A value from elsewhere that is no state reads as the default.
  store_->set("engine.emoticon_gif_mute_state", 7);
  EXPECT_EQ(p.emoticonGifMuteState(), EmoticonMuteState::shown);
  // Back to the defaults with the others.
  p.appDefaults();
  EXPECT_TRUE(p.showWinningAnimation());
  EXPECT_EQ(p.emoticonTextMuteState(), EmoticonMuteState::shown);
}

TEST_F(PreferencesAccessorsTest, AppDefaultsPutTheInTableSwitchesBack) {
  TablePreferences table(*store_);
  table.setAutoMuckEnabled(true);
  table.setAutoBringInEnabled(true);
  table.setNeverRabbitHunting(true);
  table.setIsMuted(true);
  table.setJumpToTableEnabled(false);
  table.setWarnWhenFolding(false);
  prefs().appDefaults();
  store_->synchronize();
  foundation::Preferences reloaded(dir_.string());
  for (TablePreferences t : {table, TablePreferences(reloaded)}) {
    EXPECT_FALSE(t.autoMuckEnabled());
    EXPECT_FALSE(t.autoBringInEnabled());
    EXPECT_FALSE(t.neverRabbitHunting());
    EXPECT_FALSE(t.isMuted());
    EXPECT_TRUE(t.jumpToTableEnabled());
    EXPECT_TRUE(t.warnWhenFolding());
  }
  EXPECT_FALSE(SoundManager::shared().muted) << "the sound is back on";
}

}  // namespace
}  // namespace engine
