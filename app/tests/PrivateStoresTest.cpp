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

// Two tours at once each get folders of their own, however alike their names.
TEST(RunFolderTest, EachCallMakesANewEmptyFolderUnderTheTemporaryDirectory) {
  const fs::path first = app::tour::makeRunFolder("zarvo-test-run");
  const fs::path second = app::tour::makeRunFolder("zarvo-test-run");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const auto& folder : {first, second}) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_TRUE(fs::is_empty(folder)) << folder;
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(folder.filename().string().rfind("zarvo-test-run-", 0), 0u) << folder;
  }
  fs::remove_all(first);
  fs::remove_all(second);
}

// A temporary directory that is not there gives no folder, and no stores in force, rather than
// an exception out of the tour.
TEST(RunFolderTest, AMissingTemporaryDirectoryGivesNoFolder) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/nonexistent/zarvo-no-such-folder", 1);
  EXPECT_TRUE(app::tour::makeRunFolder("zarvo-test-run").empty());
  {
    app::tour::PrivateStores stores;
    EXPECT_TRUE(stores.directory().empty());
    EXPECT_FALSE(stores.inForce());
  }
  if (old)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace app
