#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/tour/PrivateStores.h"
#include "platform/engine/TableSettings.h"
#include "platform/foundation/Preferences.h"
#include "platform/webimage/DiskImageCache.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The test's config folder stands for the user's own, holding a switch the user turned on.
// Each case runs in a process of its own, so the shared preferences store opens first in a case.
class PrivateStoresTest : public testing::ConfigDirTest {
 protected:
  void SetUp() override {
    foundation::Preferences user(configDir().string());
    engine::TablePreferences(user).setAutoMuckEnabled(true);
    usersFile_ = user.filePath();
    usersText_ = contents(usersFile_);
    ASSERT_NE(usersText_.find("auto_muck"), std::string::npos);
  }

  fs::path usersFile_;
  std::string usersText_;
};

TEST_F(PrivateStoresTest, TheTourSeesEmptyStoresAndLeavesTheUsersAsTheyWere) {
  ::unsetenv("XDG_CACHE_HOME");
  fs::path folder;
  {
    app::tour::PrivateStores stores;
    folder = stores.directory();
    ASSERT_TRUE(stores.inForce());
    EXPECT_NE(fs::path(foundation::Preferences::standard().filePath()).parent_path(), configDir());
    // The switch shows its default, not what the user left on; turning it changes the tour's copy.
    auto table = engine::TablePreferences::standard();
    EXPECT_FALSE(table.autoMuckEnabled());
    table.setAutoMuckEnabled(false);
    table.setAutoMuckEnabled(true);
    EXPECT_EQ(fs::path(webimage::DiskImageCache::defaultDirectory()).parent_path().parent_path(), folder / "cache");
  }
  EXPECT_FALSE(folder.empty());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(contents(usersFile_), usersText_);
  const char* config = std::getenv("ZARVO_CONFIG_DIR");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(fs::path(config), configDir());
  EXPECT_EQ(std::getenv("XDG_CACHE_HOME"), nullptr);
}

// What the tour checks before it walks: once the shared store is open in the user's folder,
// another folder cannot take its place.
TEST_F(PrivateStoresTest, StoresMadeAfterTheSharedPreferencesOpenedAreNotInForce) {
  EXPECT_TRUE(engine::TablePreferences::standard().autoMuckEnabled());
  app::tour::PrivateStores stores;
  EXPECT_FALSE(stores.inForce());
}

}  // namespace
}  // namespace app
