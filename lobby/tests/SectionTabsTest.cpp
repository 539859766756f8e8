/*
 * Checks the strip of lobby section tabs and the mapping between sections and the tabs shown for
 * them. A tab's tag is its place in the strip, while a section keeps its index in the full list,
 * so the two differ as soon as the skin hides a section. Clicks mark a tab and report it through
 * onTabSelected; select and configure mark without reporting. The skin is shared state, read when
 * the visible sections are listed and when a strip is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbySections.h"
#include "platform/design/Colors.h"
#include "platform/ui/Animation.h"
#include "ui/CustomImage.h"
#include "ui/QelLobbySectionsView.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

class SectionTabsTest : public testing::ComponentWindowTest {
 protected:
  // The listener is attached after the strip is made, so reported starts with whatever happens
  // from here on, not with the initial selection.
  std::shared_ptr<QelLobbySectionsView> strip(std::vector<LobbySection> items, int selected, bool logo = false) {
    auto s = ui::View::make<QelLobbySectionsView>(logo, std::move(items), selected);
    s->onTabSelected = [this](int i) { reported.push_back(i); };
    return place(s, {0, 0, 700, 120});
  }
  // One flag per tab in strip order, so a missing or doubled mark is as visible as a wrong one.
  std::vector<bool> marks(const QelLobbySectionsView& s) {
    std::vector<bool> out;
    for (const auto& t : s.tabs()) out.push_back(t->isSelected);
    return out;
  }
  static std::vector<LobbySection> four() { return lobbySections(); }
  std::vector<int> reported;
};

TEST_F(SectionTabsTest, OneTabIsSeventyPointsWideAndMoreShareTheWidth) {
  auto one = strip({four()[0]}, 0);
  EXPECT_EQ(frameInWindow(*one->stackView).width(), QelLobbySectionsView::kSingleTabWidth);
  one->removeFromSuperview();
  auto s = strip(four(), 0);
  auto tabs = s->tabs();
  ASSERT_EQ(tabs.size(), 4u);
  for (const auto& t : tabs) {
    // Four tabs share 700 points, 175 each.
    EXPECT_DOUBLE_EQ(frameInWindow(*t).width(), 700.0 / 4);
    EXPECT_DOUBLE_EQ(frameInWindow(*t).height(), 120);
  }
  // With the logo the tabs start right of it.
  s->removeFromSuperview();
  auto withLogo = strip(four(), 0, true);
  EXPECT_EQ(frameInWindow(*withLogo->logoImageView), (ui::Rect{20, 20, 80, 80}));
  // The logo spans x from 20 to 100, and a further 20 points separate it from the first tab.
  EXPECT_DOUBLE_EQ(frameInWindow(*withLogo->stackView).minX(), 120);
}

TEST_F(SectionTabsTest, AClickSelectsAndReportsAndOnlyANewSelectionBounces) {
  auto s = strip(four(), 0);
  auto tabs = s->tabs();
  // Lets anything started by building and placing the strip finish, so that the animation found
  // after the click can only come from the click.
  runUntilIdle();
  advance(1);
  ASSERT_TRUE(gen->click(*tabs[2]));
  EXPECT_EQ(reported, (std::vector<int>{2}));
  EXPECT_EQ(marks(*s), (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(ui::hasAnimations(*tabs[2]->containerView));
  // The image name is the section's own with _active or _inactive added, so both the new tab and
  // the one it replaced must have swapped pictures.
  EXPECT_EQ(tabs[2]->imageView->image(), customImage("lobby_icon_tourney_active"));
  EXPECT_EQ(tabs[0]->imageView->image(), customImage("lobby_icon_ring_inactive"));
  EXPECT_FALSE(tabs[2]->selectedLine->isHidden());
  EXPECT_TRUE(tabs[0]->selectedLine->isHidden());
  // Gives the first bounce time to end; otherwise the check after the second click could see it
  // still running.
  advance(1);
  // The selected tab again: reported again, no bounce.
  ASSERT_TRUE(gen->click(*tabs[2]));
  EXPECT_EQ(reported, (std::vector<int>{2, 2}));
  EXPECT_FALSE(ui::hasAnimations(*tabs[2]->containerView));
}

TEST_F(SectionTabsTest, SelectingFromCodeMarksWithoutReporting) {
  auto s = strip(four(), 1);
  EXPECT_EQ(marks(*s), (std::vector<bool>{false, true, false, false}));
  s->select(3);
  EXPECT_EQ(marks(*s), (std::vector<bool>{false, false, false, true}));
  s->select(7);  // no tab has that tag
  // An unknown tag also clears the earlier mark on tab 3, so the strip ends up with no selection
  // at all.
  EXPECT_EQ(marks(*s), (std::vector<bool>(4, false)));
  EXPECT_TRUE(reported.empty());
  // New items keep the strip's selection rule.
  s->configure({four()[0], four()[1]}, 1);
  // configure replaces the tabs, so they are read from the strip again here instead of being kept
  // from before.
  EXPECT_EQ(marks(*s), (std::vector<bool>{false, true}));
  EXPECT_EQ(s->tabs()[1]->imageView->image(), customImage("lobby_icon_sng_active"));
}

TEST_F(SectionTabsTest, TheSkinHidesSectionsAndTheShownOnesAreIndexedFromZero) {
  struct Case {
    const char* name;
    std::vector<bool> hidden;
    std::vector<std::string> images;
  };
  const Case cases[] = {
      {"all shown",
       {false, false, false, false},
       {"lobby_icon_ring", "lobby_icon_sng", "lobby_icon_tourney", "lobby_icon_spin"}},
      {"sit-and-go hidden", {false, true, false, false}, {"lobby_icon_ring", "lobby_icon_tourney", "lobby_icon_spin"}},
      {"no flags", {}, {}},
      {"fewer flags than sections", {false, false}, {"lobby_icon_ring", "lobby_icon_sng"}},
      {"flags beyond the fourth",
       {true, false, false, false, false},
       {"lobby_icon_sng", "lobby_icon_tourney", "lobby_icon_spin"}},
  };
  for (const auto& c : cases) {
    // A true flag hides the section at that index. A section without a flag is left out as well,
    // so two flags show at most two sections and no flags show none; a fifth flag has no section
    // to act on.
    engine::Skin::shared().lobbySectionsHidden = c.hidden;
    std::vector<std::string> images;
    for (const auto& s : visibleLobbySections()) images.push_back(s.image);
    EXPECT_EQ(images, c.images) << c.name;
  }
  engine::Skin::shared().lobbySectionsHidden = {false, true, false, false};
  auto s = strip(visibleLobbySections(), 0);
  std::vector<int> tags;
  for (const auto& t : s->tabs()) tags.push_back(t->tag());
  // Section 1 is hidden, so sections 0, 2 and 3 take places 0, 1 and 2.
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 2}));
  // The shown tab 1 is the tournaments section.
  EXPECT_EQ(lobbySectionIndex(1), 2);
  // Only three tabs are shown, so place 3 has no section. The reverse lookup gives -1 for the
  // hidden section 1 and place 2 for section 3.
  EXPECT_EQ(lobbySectionIndex(3), -1);
  EXPECT_EQ(visibleIndexOfSection(1), -1);
  EXPECT_EQ(visibleIndexOfSection(3), 2);
}

TEST_F(SectionTabsTest, SkinNumber242PutsTheStripOnTheSecondaryBackground) {
  auto plain = strip(four(), 0);
  EXPECT_EQ(plain->backgroundColor(), design::Colors::primaryBackgroundColor());
  // Set before the second strip is built; the first one was checked under the skin in force until
  // then.
  engine::Skin::shared().skinID = 242;
  auto other = strip(four(), 0);
  EXPECT_EQ(other->backgroundColor(), design::Colors::secondaryBackgroundColor());
  EXPECT_TRUE(other->clipsToBounds());
  EXPECT_EQ(other->layer().cornerRadius, 12);
}

}  // namespace
}  // namespace app
