/*
 * Drives the scene helpers through a test application: scenes are opened by table number or by
 * identifier, then the tests count them, read the key window and look them up again. The session's
 * user info links these steps, since the marks and identifiers in it decide which scene a lookup
 * finds, and the tests write it by hand where they need a known state. Scenes are addressed by
 * index, with 0 the one that launch() brings up and later ones following as they open. Apart from
 * the test without an application, every test has to call launch() first.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/support/SceneFixture.h"
#include "platform/ui/ViewController.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/viewlayer/Sizes.h"

namespace viewlayer {
namespace {

using ui::testing::SceneFixture;

class SceneOperationsTest : public SceneFixture {
 protected:
  std::size_t sceneCount() const { return app->connectedScenes().size(); }
  // Starts from the user info already in the session, or from an empty object when there is none,
  // so the mark is added beside the other keys instead of replacing them.
  void markMain(const std::shared_ptr<ui::WindowScene>& scene) {
    foundation::Json info = scene->session().userInfo().value_or(foundation::Json::object());
    info[kMainSceneKey] = true;
    scene->session().setUserInfo(info);
  }
};

// launch() is left out on purpose: each helper has to answer with null, 0 or false when there is
// no application to ask.
TEST_F(SceneOperationsTest, NothingWithoutAnApplication) {
  EXPECT_EQ(mainWindow(), nullptr);
  EXPECT_EQ(getCenterController(), nullptr);
  EXPECT_EQ(Sizes::screenWidth(), 0);
  startSceneWith(3);  // no crash, nothing to ask
  EXPECT_FALSE(focusScene("main"));
}

TEST_F(SceneOperationsTest, MainWindowIsTheMarkedSceneOrElseTheFirst) {
  launch();
  auto first = scene(0);
  ASSERT_TRUE(first && first->window());
  EXPECT_EQ(mainWindow(), first->window());
  auto second = open(activity("application", "Lobby"));
  ASSERT_TRUE(second && second->window());
  // Opening a newer scene does not move the main window while no scene carries the mark.
  EXPECT_EQ(mainWindow(), first->window());
  markMain(second);
  EXPECT_EQ(mainWindow(), second->window());
  second->window()->setSize({1234, 700});
  // The width 1234 was given to the second window only, so this shows that Sizes measures the
  // marked main window and not the first one.
  EXPECT_EQ(Sizes::screenWidth(), 1234);
  EXPECT_EQ(Sizes::screenWidthFloat(), 1234.0);
  EXPECT_FALSE(Sizes::isIphone5());

  auto root = std::make_shared<ui::ViewController>();
  second->window()->setRootViewController(root);
  EXPECT_EQ(mainController(), root);
  EXPECT_EQ(getCenterController(), root);
}

TEST_F(SceneOperationsTest, TableWindowsOpenOnceAndAreFocusedAfterwards) {
  launch();
  startSceneWith(7);
  ASSERT_EQ(sceneCount(), 2u);
  EXPECT_EQ(ui::testing::RecordingSceneDelegate::receivedTypes.back(), kGameActivityType);
  EXPECT_EQ(ui::testing::RecordingSceneDelegate::receivedUserInfo[kTableIdKey], 7);
  // The same number finds the open window and makes it key, so the count stays at 2. The 8 below
  // is a new number and brings it to 3.
  startSceneWith(7);
  EXPECT_EQ(sceneCount(), 2u);
  EXPECT_EQ(app->keyWindow(), scene(1)->window());
  startSceneWith(8);
  EXPECT_EQ(sceneCount(), 3u);

  // Tables 7 and 8 both go in one call and only the launched scene is left, 3 - 2 = 1.
  killAllScenesForDelegate<ui::testing::TableSceneDelegate>();
  EXPECT_EQ(sceneCount(), 1u);
  // A closed table opens anew.
  startSceneWith(7);
  EXPECT_EQ(sceneCount(), 2u);
}

TEST_F(SceneOperationsTest, WindowsByIdentifierAreFoundAgainAndByTournament) {
  launch();
  startOrFocusSceneWithId("zarvo.tournamentView", "42", foundation::Json{{"extra", 1}});
  ASSERT_EQ(sceneCount(), 2u);
  EXPECT_EQ(ui::testing::RecordingSceneDelegate::receivedTypes.back(), "zarvo.tournamentView");
  EXPECT_EQ(ui::testing::RecordingSceneDelegate::receivedUserInfo,
            (foundation::Json{{"extra", 1}, {kSceneIdKey, "42"}}));
  // Neither repeated call adds a scene: "42" is found again as scene 1 and the profile window as
  // scene 2, which with the launched scene makes 3. The last call also makes its window key.
  startOrFocusSceneWithId("zarvo.tournamentView", "42");
  startOrFocusSceneWithId("zarvo.profile_settings");
  startOrFocusSceneWithId("zarvo.profile_settings");
  EXPECT_EQ(sceneCount(), 3u);
  EXPECT_EQ(app->keyWindow(), scene(2)->window());

  // The tournament window's delegate keeps its unique identifier in the session.
  scene(1)->session().setUserInfo(foundation::Json{{kSceneIdKey, "42"}});
  EXPECT_EQ(sceneWith(TournamentId{42}), scene(1));
  EXPECT_EQ(sceneWith(TournamentId{43}), nullptr);
  // A table window with the same number is not the tournament's, nor the other way round.
  scene(2)->session().setUserInfo(foundation::Json{{kTableIdKey, 42}});
  EXPECT_EQ(sceneWith(TableId{42}), scene(2));
  EXPECT_EQ(sceneWith(TournamentId{42}), scene(1));
  EXPECT_EQ(sceneWith(TableId{43}), nullptr);
  // A merge renames the table a window shows: only where it named the table being left, and
  // the rest of its user info stays.
  scene(2)->session().setUserInfo(foundation::Json{{kTableIdKey, 42}, {"extra", 1}});
  // Neither of these two calls may change anything. The first names 41 while the window shows 42,
  // and the second meets a session that holds a scene identifier but no table number.
  updateTableId(scene(2)->session(), 41, 43);
  updateTableId(scene(1)->session(), 42, 43);
  EXPECT_EQ(sceneWith(TableId{42}), scene(2));
  updateTableId(scene(2)->session(), 42, 43);
  EXPECT_EQ(sceneWith(TableId{43}), scene(2));
  EXPECT_EQ(scene(2)->session().userInfo(), (foundation::Json{{kTableIdKey, 43}, {"extra", 1}}));
  EXPECT_EQ(scene(1)->session().userInfo(), (foundation::Json{{kSceneIdKey, "42"}}));

  EXPECT_TRUE(focusScene("main"));
  EXPECT_EQ(app->keyWindow(), scene(0)->window());
  clearAllButScene("main");
  EXPECT_EQ(sceneCount(), 1u);
  EXPECT_EQ(scene(0)->title(), "main");
}

TEST_F(SceneOperationsTest, ResetAppStateKeepsTheMainWindowAndRunsTheHandler) {
  launch();
  markMain(scene(0));
  startSceneWith(1);
  startOrFocusSceneWithId("zarvo.profile_settings");
  ASSERT_EQ(sceneCount(), 3u);
  int resets = 0;
  setResetAppStateHandler([&] { ++resets; });
  resetAppState();
  // The handler outlives the call that set it and captures a local by reference, so it is cleared
  // before the test returns; a later reset would otherwise write to a variable that is gone.
  setResetAppStateHandler({});
  EXPECT_EQ(sceneCount(), 1u);
  EXPECT_EQ(mainWindow(), scene(0)->window());
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace viewlayer
