// The jump-to-table switch: the user's turn brings that table's window to the front.

#include <gtest/gtest.h>

#include "platform/engine/SessionManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/ui/tests/support/SceneFixture.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/window/JumpToTable.h"

namespace app {
namespace {

constexpr int64_t kMe = 42, kOther = 7, kTable = 31, kOtherTable = 32;

// Opens two table windows for a known user, so a test can see which one is in front after a turn.
class JumpToTableTest : public ui::testing::SceneFixture {
 protected:
  JumpToTableTest() {
    engine::SessionManager::shared().resetForTesting();
    engine::UserModel me;
    me.id = kMe;
    engine::SessionManager::shared().setUser(me);
    // The switch lives in shared preferences, so its value is kept here and put back in the
    // destructor for the tests that follow.
    jumpBefore_ = engine::TablePreferences::standard().jumpToTableEnabled();
    launch();
    // Two table windows; the second one is in front.
    for (int64_t id : {kTable, kOtherTable}) {
      auto s = open(activity(viewlayer::kGameActivityType, "table"));
      // The table's id in the scene's user info ties the scene to its table, which windowOf relies
      // on to look it up.
      s->session().setUserInfo(foundation::Json{{viewlayer::kTableIdKey, id}});
    }
  }
  ~JumpToTableTest() override {
    engine::TablePreferences::standard().setJumpToTableEnabled(jumpBefore_);
    engine::SessionManager::shared().resetForTesting();
  }
  // Gives null when no scene has the table or the scene is not a window scene.
  std::shared_ptr<ui::Window> windowOf(int64_t table) {
    auto s = std::dynamic_pointer_cast<ui::WindowScene>(viewlayer::sceneWith(viewlayer::TableId{table}));
    return s ? s->window() : nullptr;
  }
  // The tests vary the table and the player; the other values stay fixed.
  static engine::PlayerTurnChange turn(int64_t table, int64_t player) { return {table, player, 15, 15, false}; }

  bool jumpBefore_ = true;
};

TEST_F(JumpToTableTest, TheUsersTurnBringsItsTableToTheFrontWhileTheSwitchIsOn) {
  ASSERT_TRUE(windowOf(kTable));
  ASSERT_EQ(app->keyWindow(), windowOf(kOtherTable));
  struct Case {
    const char* name;
    bool on;
    int64_t player;
    // The row that jumps comes last, because it changes the key window and the other rows expect
    // the second table still in front.
    bool jumps;
  } cases[] = {
      {"someone else's turn", true, kOther, false},
      {"switch off", false, kMe, false},
      {"the user's turn", true, kMe, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TablePreferences::standard().setJumpToTableEnabled(c.on);
    EXPECT_EQ(jumpToTableForTurn(turn(kTable, c.player)), c.jumps);
    EXPECT_EQ(app->keyWindow(), c.jumps ? windowOf(kTable) : windowOf(kOtherTable));
  }
  // In front already: nothing to ask for.
  EXPECT_FALSE(jumpToTableForTurn(turn(kTable, kMe)));
}

}  // namespace
}  // namespace app
