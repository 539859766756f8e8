/*
 * Checks the header of the main menu as laid out in a window: the verification line, the balances
 * box, the rakeback strip and the tap on the player row. The data comes from a simulated login.
 * The header gets its user by assignment and fills its labels in refresh(), so a change in the
 * session or the skin shows up after a new refresh. The balances are read back from the labels on
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MainMenuHeader.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/UserStanding.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/Label.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

namespace f = engine::protocol::field;

// Holds the session and the registered currencies to what the tests need, and clears both again on
// the way out.
class MainMenuHeaderTest : public testing::ComponentWindowTest {
 protected:
  MainMenuHeaderTest() {
    engine::SessionManager::shared().resetForTesting();
    engine::Currency::clearRegisteredForTesting();
    // Registered with 100 units to the dollar and two decimals, so a balance of 250075 reads
    // 2,500.75 USD.
    engine::Currency::registerCurrency(engine::Currency{1, "USD", 100, "$", 2});
  }
  ~MainMenuHeaderTest() override {
    engine::SessionManager::shared().resetForTesting();
    engine::Currency::clearRegisteredForTesting();
  }

  // The extra fields are merged over the basic user, so a test can add a field or replace one.
  void signIn(foundation::Json extra = foundation::Json::object()) {
    foundation::Json user{{f::kId, 7}, {f::kUserName, "demo"}};
    user.update(extra);
    engine::SessionManager::shared().applyLogin(
        foundation::Json{{f::kUser, user}, {f::kToken, "t"}, {f::kBalances, {{"USD", 250075}}}});
  }
  // The order matters: refresh() reads the user assigned just before it, and the layout pass must
  // follow, or the frames read by the tests would be out of date.
  std::shared_ptr<MainMenuHeader> header() {
    auto h = ui::View::make<MainMenuHeader>();
    place(h, {0, 0, 290, 260});
    h->currentUser = engine::SessionManager::shared().currentUser();
    h->refresh();
    window->layoutIfNeeded();
    return h;
  }
  // The rows of the balances box: (title, value).
  std::vector<std::pair<std::string, std::string>> balances(MainMenuHeader& h) {
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> texts;
    // Walks the box depth first and gathers the label texts in the order of the subviews, which
    // keeps a title next to its value.
    std::function<void(const ui::View&)> walk = [&](const ui::View& v) {
      if (auto* l = dynamic_cast<const ui::Label*>(&v)) texts.push_back(l->text());
      for (const auto& s : v.subviews()) walk(*s);
    };
    walk(*h.bottomContainer);
    // Takes the texts two by two: four of them make the pairs (AVAILABLE, 2,500.75 USD) and (ON
    // TABLES, 0 USD). A single text left over is dropped.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) out.emplace_back(texts[i], texts[i + 1]);
    return out;
  }
};

// Runs through the three known values and then 7 and -1, which lie outside them and must read
// "Unknown" rather than fail or hide the line.
TEST_F(MainMenuHeaderTest, TheVerificationLineNamesTheAccountsState) {
  struct Case {
    int wire;
    const char* text;
  };
  for (const Case& c : {Case{0, "Not verified"}, Case{1, "Verification pending"}, Case{2, "Verified"},
                        Case{7, "Unknown"}, Case{-1, "Unknown"}}) {
    engine::SessionManager::shared().resetForTesting();
    signIn({{f::kVerificationStatus, c.wire}});
    auto h = header();
    EXPECT_EQ(h->verifiedLabel->text(), c.text) << c.wire;
    EXPECT_FALSE(h->verifiedLabel->isHidden()) << c.wire;
    EXPECT_EQ(h->usernameLbl->text(), "demo");
  }
  // Hidden only where the skin turns it off explicitly.
  engine::SkinFeatures::shared().featureSettings->showVerification = false;
  EXPECT_TRUE(header()->verifiedLabel->isHidden());
  // An unset flag counts as shown, so the label hides for an explicit false but not for a missing
  // value.
  engine::SkinFeatures::shared().featureSettings->showVerification.reset();
  EXPECT_FALSE(header()->verifiedLabel->isHidden());
}

// A refresh replaces the content of the box and does not add to it, so repeating it leaves a
// single subview. The points row is there only for a user with a rakeback standing.
TEST_F(MainMenuHeaderTest, TheBalancesBoxIsRebuiltWholeWithTheRowsTheSessionHas) {
  signIn();
  auto h = header();
  EXPECT_EQ(balances(*h),
            (std::vector<std::pair<std::string, std::string>>{{"AVAILABLE", "2,500.75 USD"}, {"ON TABLES", "0 USD"}}));
  h->refresh();
  h->refresh();
  EXPECT_EQ(h->bottomContainer->subviews().size(), 1u);

  // With a rakeback standing the points row follows: points over the skin's figure.
  engine::SessionManager::shared().resetForTesting();
  signIn({{f::kRakeback,
           {{"levels",
             {{{"name", "Bronze"}, {"percent", 10}, {"points", 0}},
              {{"name", "Silver"}, {"percent", 15}, {"points", 500}}}},
            {"level", 0},
            {"points", 120}}}});
  auto withPoints = header();
  auto rows = balances(*withPoints);
  ASSERT_EQ(rows.size(), 3u);
  // The 2000 comes from the skin and not from the levels in the login, where the next one starts
  // at 500.
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"POINTS", "120/2000"}));
  // The strip measures against the next level instead: 120 of 500 points is a progress of 0.24.
  EXPECT_NEAR(withPoints->rakeBackView->progress(), 120.0 / 500, 1e-9);
}

TEST_F(MainMenuHeaderTest, WithoutFeatureSettingsTheRakebackStripIsLeftOutAndTheBoxMovesUp) {
  signIn();
  engine::SkinFeatures::shared().featureSettings.reset();
  auto h = header();
  // The strip still exists as an object but hangs in no view, so it takes no room in the layout.
  EXPECT_EQ(h->rakeBackView->superview(), nullptr);
  EXPECT_FALSE(h->verifiedLabel->isHidden());
  // The box moves up to 8 points below the player row, the same gap it keeps below the strip when
  // that is there.
  EXPECT_DOUBLE_EQ(frameInWindow(*h->bottomContainer).y(), frameInWindow(*h->topContainer).maxY() + 8);

  engine::SkinFeatures::shared().featureSettings = engine::SkinFeatureSettings{};
  // Set on fresh settings, so the strip's return depends on this flag and not on values left from
  // before.
  engine::SkinFeatures::shared().featureSettings->rakebackEnabled = true;
  auto withStrip = header();
  EXPECT_EQ(withStrip->rakeBackView->superview(), withStrip.get());
  EXPECT_DOUBLE_EQ(frameInWindow(*withStrip->rakeBackView).height(), 84);
  EXPECT_DOUBLE_EQ(frameInWindow(*withStrip->bottomContainer).y(), frameInWindow(*withStrip->rakeBackView).maxY() + 8);
}

TEST_F(MainMenuHeaderTest, TappingThePlayerRowCallsTheOwnerAndNothingWithoutOne) {
  signIn();
  auto h = header();
  // Pressed before a handler is set: an empty callback must be passed over, not called.
  gen->click(*h->topContainer);  // no owner yet: nothing happens
  int taps = 0;
  h->onUserTap = [&] { ++taps; };
  gen->click(*h->topContainer);
  EXPECT_EQ(taps, 1);
}

// Builds the view by hand because header() would assign a user. A refresh without one returns with
// the name empty and no balances box built.
TEST_F(MainMenuHeaderTest, NoUserLeavesTheHeaderAsItWas) {
  auto h = ui::View::make<MainMenuHeader>();
  place(h, {0, 0, 290, 260});
  h->refresh();
  EXPECT_EQ(h->usernameLbl->text(), "");
  EXPECT_TRUE(h->bottomContainer->subviews().empty());
}

}  // namespace
}  // namespace app
