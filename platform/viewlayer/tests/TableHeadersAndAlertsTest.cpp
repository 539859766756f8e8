/*
 * Tests the column header rows, the text alert, closing a window by its identifier and the
 * bouncing button. The row tests set a frame, force a layout and measure the labels. The alert
 * tests call the action handlers directly, with no alert on screen, and the window tests go
 * through session user info as the lookups do. The button test runs on virtual time, so its
 * animation ends when the test moves the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/ui/TextField.h"
#include "platform/ui/tests/support/SceneFixture.h"
#include "platform/viewlayer/BounceButton.h"
#include "platform/viewlayer/FourLabelView.h"
#include "platform/viewlayer/PokerAlert.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/viewlayer/TwoLabelView.h"

namespace viewlayer {
namespace {

using foundation::Rect;

// Lays the row out at the given width and a height of 44, then walks the labels from left to
// right. The running x is the sum of the widths so far, so a gap or an overlap between two columns
// fails here, before the caller compares the returned widths.
template <class T>
std::vector<double> columnWidthsIn(T& row, double width) {
  row.setFrame(Rect{0, 0, width, 44});
  row.layoutIfNeeded();
  std::vector<double> widths;
  double x = 0;
  for (const auto& label : row.labels) {
    EXPECT_NEAR(label->frame().x(), x, 0.5);
    EXPECT_NEAR(label->frame().height(), 44, 0.5);
    widths.push_back(label->frame().width());
    x += label->frame().width();
  }
  return widths;
}

TEST(ColumnLabelViewTest, ColumnsShareTheRowEquallyAndSetupGivesTheTitles) {
  auto four = ui::View::make<FourLabelView>();
  // Four columns in 400 give 100 each, and the two columns below in 300 give 150 each.
  for (double w : columnWidthsIn(*four, 400)) EXPECT_NEAR(w, 100, 0.5);
  auto two = ui::View::make<TwoLabelView>();
  for (double w : columnWidthsIn(*two, 300)) EXPECT_NEAR(w, 150, 0.5);

  four->setup();
  EXPECT_EQ(four->texts(),
            (FourLabelView::Texts{engine::clean("LABEL.TABLE"), engine::clean("LABEL.PLAYERS"),
                                  engine::clean("TEXT.HIGHESTSTACK"), engine::clean("TEXT.LOWESTSTACK")}));
  two->setup();
  EXPECT_EQ(two->texts(), (TwoLabelView::Texts{engine::clean("LABEL.NAME"), engine::clean("LABEL.CHIPS")}));
  for (const auto& label : four->labels) EXPECT_EQ(label->textAlignment(), ui::TextAlignment::center);
}

TEST(ColumnLabelViewTest, StyleOneIsTheRegularRowTextAndAnyOtherValueTheTitles) {
  struct Case {
    int style;
    int expected;
    double size;
  };
  // The 7 stands for any value the row does not know: it has to be reported as style 0 and get the
  // title size, just like 0 itself.
  for (const Case& c : {Case{1, 1, FourLabelView::kRowFontSize}, Case{0, 0, FourLabelView::kTitleFontSize},
                        Case{7, 0, FourLabelView::kTitleFontSize}}) {
    auto row = ui::View::make<FourLabelView>();
    row->style(c.style);
    row->setTexts({"#", "Blinds", "Ante", "Blind duration\n(minutes)"});
    EXPECT_EQ(row->currentStyle(), c.expected) << c.style;
    for (const auto& label : row->labels) EXPECT_DOUBLE_EQ(label->font().size, c.size) << c.style;
    // Two lines fit, so the two-line title is shown whole.
    EXPECT_EQ(row->labels[3]->numberOfLines(), 2);
    EXPECT_EQ(row->texts()[3], "Blind duration\n(minutes)");
  }
}

TEST(PokerAlertTest, TheDefaultActionHearsTheTypedTextAfterTheAlertHasGone) {
  std::vector<std::string> heard;
  int cancelled = 0;
  // Declared outside the block so that the actions outlive the test's own pointer to the alert.
  // The default handler must therefore still reach the typed text after that pointer is gone.
  std::shared_ptr<ui::AlertAction> apply, cancel;
  {
    auto alert = PokerAlert::make("Password", std::nullopt);
    alert->addTextField();
    alert->addCancelAction("Cancel", [&] { ++cancelled; });
    alert->addDefaultAction("Apply", [&](const std::string& text) { heard.push_back(text); });
    // Actions keep the order in which they were added, which is why cancel is at 0 and apply at 1.
    ASSERT_EQ(alert->actions().size(), 2u);
    cancel = alert->actions()[0];
    apply = alert->actions()[1];
    EXPECT_EQ(cancel->style(), ui::AlertActionStyle::cancel);
    EXPECT_EQ(apply->style(), ui::AlertActionStyle::defaultStyle);
    alert->textFields().front()->setText("opensesame");
  }  // dismissed and released before its action runs
  apply->handler()(*apply);
  cancel->handler()(*cancel);
  EXPECT_EQ(heard, std::vector<std::string>{"opensesame"});
  EXPECT_EQ(cancelled, 1);

  // Without a field the text is empty; an action without a handler does nothing.
  auto bare = PokerAlert::make("Sure?", "Really");
  bare->addDefaultAction("OK", [&](const std::string& text) { heard.push_back(text); });
  bare->addCancelAction("Cancel", nullptr);
  // This also calls the handler of the action that was given nullptr, so handler() has to return
  // something callable even then.
  for (const auto& action : bare->actions()) action->handler()(*action);
  EXPECT_EQ(heard, (std::vector<std::string>{"opensesame", ""}));
}

class KillSceneTest : public ui::testing::SceneFixture {};

TEST_F(KillSceneTest, KillsOnlyTheWindowOfThatIdentifierAndTwiceIsHarmless) {
  launch();
  startOrFocusSceneWithId("zarvo.tournamentView", "42");
  startOrFocusSceneWithId("zarvo.tournamentView", "43");
  startSceneWith(42);
  ASSERT_EQ(app->connectedScenes().size(), 4u);
  // Lookups go by this user info, so it is set to fixed values: two windows differ in their scene
  // identifier, and the table window carries the same number as the first of them under another
  // key.
  scene(1)->session().setUserInfo(foundation::Json{{kSceneIdKey, "42"}});
  scene(2)->session().setUserInfo(foundation::Json{{kSceneIdKey, "43"}});
  scene(3)->session().setUserInfo(foundation::Json{{kTableIdKey, 42}});

  killSceneWith("42");
  EXPECT_EQ(app->connectedScenes().size(), 3u);
  EXPECT_EQ(sceneWith(TournamentId{42}), nullptr);
  EXPECT_NE(sceneWith(TournamentId{43}), nullptr);
  EXPECT_NE(sceneWith(TableId{42}), nullptr);  // a table window of the same number stays
  // No window has this identifier any more, so the repeated call finds nothing and the count stays
  // at 3.
  killSceneWith("42");
  killSceneWith("");
  EXPECT_EQ(app->connectedScenes().size(), 3u);
  // The closed window's session must be gone too, not merely disconnected from its scene.
  EXPECT_EQ(app->openSessions().size(), 3u);
}

class BounceButtonTest : public runloop::testing::VirtualTimeTest {};

TEST_F(BounceButtonTest, APressBouncesAndRunsTheActionsOnce) {
  auto button = ui::View::make<BounceButton>();
  button->setFrame(Rect{0, 0, 64, 64});
  int pressed = 0;
  button->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++pressed; });
  button->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(pressed, 1);
  // The bounce changes the transform within the same call that runs the actions, so it is visible
  // before any time has passed.
  EXPECT_FALSE(button->transform().isIdentity());
  // Moves the virtual clock past the end of the bounce, after which the button must be back at its
  // plain transform.
  advance(1);
  EXPECT_TRUE(button->transform().isIdentity());
  // Other events run their actions without a bounce.
  button->sendActions(ui::ControlEvent::touchDown);
  EXPECT_TRUE(button->transform().isIdentity());
  // The action was registered for touchUpInside, so touchDown leaves the count at 1.
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace viewlayer
