#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "betting/BottomBettingBarView.h"
#include "betting/PreBettingManager.h"
#include "betting/PreBettingView.h"
#include "betting/TableBettingControls.h"
#include "betting/tests/support/BettingTable.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/foundation/TextCase.h"

namespace betting {
namespace {

using engine::BidType;
using engine::PreBetAction;

class PreBettingTest : public testing::BettingTableTest {
 protected:
  static uint8_t raw(PreBetAction a) { return static_cast<uint8_t>(a); }
  uint8_t stored() const { return table->preBetStore()->action; }
  int64_t storedAmount() const { return table->preBetStore()->amount; }
  static std::string upper(const char* key) { return foundation::upperCased(engine::clean(key)); }

  // Another player acts; the user has 20 in and 60 to match (a bet is open).
  std::shared_ptr<engine::PlayerTurnChange> waitFacingABet() {
    me().betAmount = 20;
    table->status = engine::GameStatusType::preFlop;
    return startTurn(kOtherId, betting());
  }
  // Nobody has bet on the flop yet.
  std::shared_ptr<engine::PlayerTurnChange> waitWithNothingToCall() {
    me().betAmount = 0;
    table->status = engine::GameStatusType::flop;
    auto b = betting();
    b.betToMatch = 0;
    b.callAmount = 0;
    b.roundBet = 0;
    b.street = 1;
    return startTurn(kOtherId, b);
  }

  std::shared_ptr<PreBettingManager> manager = PreBettingManager::make(provider);
};

TEST_F(PreBettingTest, TheOfferRuleRefusesEveryMissingPiece) {
  waitFacingABet();
  ASSERT_TRUE(manager->preBettingEnabledData());
  struct Case {
    const char* name;
    std::function<void()> spoil, mend;
  };
  const std::vector<Case> cases = {
      {"replay", [&] { table->isReplay = true; }, [&] { table->isReplay = false; }},
      {"own turn", [&] { startUserTurn(); }, [&] { waitFacingABet(); }},
      {"no turn", [&] { table->setCurrentTurn(nullptr); }, [&] { waitFacingABet(); }},
      {"no hole cards", [&] { me().cards.reset(); }, [&] { me().cards = std::vector<std::optional<engine::Card>>(2); }},
      {"no chips", [&] { me().chips = 0; }, [&] { me().chips = 1000; }},
      {"folded", [&] { me().isFolded = true; }, [&] { me().isFolded = false; }},
      {"sitting out", [&] { me().status = engine::PlayerStatus::sittingOut; },
       [&] { me().status = engine::PlayerStatus::playing; }},
      {"not seated", [&] { me().id = 5; }, [&] { me().id = kUserId; }},
  };
  for (const auto& c : cases) {
    c.spoil();
    EXPECT_FALSE(manager->preBettingEnabledData()) << c.name;
    int changes = 0;
    manager->onChange = [&] { ++changes; };
    manager->foldTapped();
    manager->callAnyTapped();
    EXPECT_EQ(stored(), raw(PreBetAction::none)) << c.name;
    EXPECT_EQ(changes, 0) << c.name;
    c.mend();
    EXPECT_TRUE(manager->preBettingEnabledData()) << c.name << " mended";
  }
}

TEST_F(PreBettingTest, ChoicesStoreTheirValueAndAmountAndAChoiceAgainClears) {
  int changes = 0;
  manager->onChange = [&] { ++changes; };
  waitWithNothingToCall();
  manager->foldTapped();
  EXPECT_EQ(stored(), raw(PreBetAction::checkFold));
  manager->foldTapped();
  EXPECT_EQ(stored(), raw(PreBetAction::none));
  EXPECT_EQ(storedAmount(), 0);

  waitFacingABet();
  manager->checkCallTapped();
  EXPECT_EQ(stored(), raw(PreBetAction::call));
  EXPECT_EQ(storedAmount(), 60);
  manager->callAnyTapped();
  EXPECT_EQ(stored(), raw(PreBetAction::callAny)) << "one choice replaces the other";
  manager->raiseAnyTapped();
  EXPECT_EQ(stored(), raw(PreBetAction::raiseAny));
  EXPECT_EQ(storedAmount(), 60);
  me().chips = 70;  // a raise would take every chip
  manager->raiseAnyTapped();
  manager->raiseAnyTapped();
  EXPECT_EQ(storedAmount(), 90);
  EXPECT_EQ(changes, 7);

  int tableChanges = 0;
  manager->onChange = [&] { ++tableChanges; };
  provider->set(99);
  provider->set(kTableId);
  EXPECT_EQ(tableChanges, 2);
}

TEST_F(PreBettingTest, AStandingPreActionIsPlayedWhenTheTurnComesAndDroppedByARaiseInFront) {
  struct Case {
    const char* name;
    PreBetAction chosen;
    int64_t toMatchWhenTurnComes;  // 60 as chosen, more after a raise in front
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"call, as chosen", PreBetAction::call, 60, {action(static_cast<int>(BidType::call), 0)}},
      {"call, raised in front", PreBetAction::call, 160, {}},
      {"call any, raised in front", PreBetAction::callAny, 160, {action(static_cast<int>(BidType::call), 0)}},
      {"fold", PreBetAction::fold, 160, {action(static_cast<int>(BidType::fold), 0)}},
      {"raise any", PreBetAction::raiseAny, 60, {action(static_cast<int>(BidType::raise), 100)}},
  };
  for (const auto& c : cases) {
    auto waiting = waitFacingABet();
    waiting->setPreBetAmount(60);
    waiting->setPreBetAction(raw(c.chosen));
    // The next player acts; the choice stays on the table's turns until the user's.
    auto next = startTurn(kOtherId, betting());
    EXPECT_EQ(next->preBetAction(), raw(c.chosen)) << c.name;
    auto b = betting();
    b.betToMatch = c.toMatchWhenTurnComes;
    b.callAmount = c.toMatchWhenTurnComes - 20;
    b.minTotal = c.toMatchWhenTurnComes + 40;
    auto own = startUserTurn(b);
    EXPECT_EQ(takeSent(), c.sent) << c.name;
    EXPECT_EQ(own->hasActed(), !c.sent.empty()) << c.name;
    EXPECT_EQ(table->turnControlsHidden(), !c.sent.empty()) << c.name;
    EXPECT_EQ(stored(), raw(PreBetAction::none)) << c.name << ": used or dropped";
  }

  // A check chosen while nothing was to call goes once somebody bets.
  auto waiting = waitWithNothingToCall();
  waiting->setPreBetAction(raw(PreBetAction::check));
  auto b = betting();
  b.street = 1;
  startTurn(kOtherId, b);
  EXPECT_EQ(stored(), raw(PreBetAction::none));

  // A choice from the last street or hand counts no more.
  waiting = waitFacingABet();
  waiting->setPreBetAction(raw(PreBetAction::callAny));
  table->status = engine::GameStatusType::flop;
  startUserTurn();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(PreBettingTest, TogglesFollowTheBettingAndWriteTheTurn) {
  auto view = place(ui::View::make<PreBettingView>(provider), ui::Rect{0, 400, 420, 92});
  // What the table window does on each refresh.
  auto refresh = [t = table, view] {
    const engine::Player* me = t->preBetOfferPlayer();
    view->setHidden(!me);
    if (me) view->update(*t->turn(), *me);
  };
  waitWithNothingToCall();
  refresh();
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(view->raiseAny->isHidden()) << "raise any only on fixed-limit tables";
  EXPECT_EQ(view->fold->nameLabel->text(), upper("LABEL.CHECK/FOLD"));
  EXPECT_EQ(view->checkCall->nameLabel->text(), upper("BUTTON.CHECK"));
  ASSERT_TRUE(gen->click(*view->fold));
  EXPECT_EQ(stored(), raw(PreBetAction::checkFold));
  EXPECT_TRUE(view->fold->isChecked);

  waitFacingABet();
  refresh();
  EXPECT_EQ(view->fold->nameLabel->text(), engine::clean("BUTTON.FOLD"));
  EXPECT_EQ(view->checkCall->nameLabel->text().rfind(upper("BUTTON.CALL") + " (", 0), 0u);
  EXPECT_NE(view->checkCall->nameLabel->text().find("40"), std::string::npos) << view->checkCall->nameLabel->text();
  ASSERT_TRUE(gen->click(*view->checkCall));
  EXPECT_EQ(stored(), raw(PreBetAction::call));
  EXPECT_EQ(storedAmount(), 60);
  ASSERT_TRUE(gen->click(*view->callAny));
  EXPECT_EQ(stored(), raw(PreBetAction::callAny));
  EXPECT_FALSE(view->checkCall->isChecked);
  ASSERT_TRUE(gen->click(*view->callAny));
  EXPECT_EQ(stored(), raw(PreBetAction::none));
  EXPECT_EQ(storedAmount(), 0);

  // A stored fold shows checked after the next refresh, checkFold or fold alike.
  table->turn()->setPreBetAction(raw(PreBetAction::fold));
  refresh();
  EXPECT_TRUE(view->fold->isChecked);

  // Fixed limit: raise any shows, "ALL IN" when a raise takes every chip.
  table->isFixedLimit = true;
  me().chips = 60;
  refresh();
  EXPECT_FALSE(view->raiseAny->isHidden());
  EXPECT_EQ(view->raiseAny->nameLabel->text(), "ALL IN");

  // On the user's own turn the toggles go.
  startUserTurn();
  refresh();
  EXPECT_TRUE(view->isHidden());
}

TEST_F(PreBettingTest, TheSkinWithoutCallAnyNeverShowsIt) {
  engine::Skin::shared().skinID = 120;
  auto view = ui::View::make<PreBettingView>(provider);
  EXPECT_TRUE(view->callAny->isHidden());
}

TEST_F(PreBettingTest, PlacedByItsSidesAndBottomOnlyTheTogglesTakeTheirTwoRows) {
  // As the table window lays the row: along its betting bar, with no height of its own given.
  auto bar = place(ui::View::make<ui::View>(), ui::Rect{300, 400, 420, 150});
  auto view = ui::View::make<PreBettingView>(provider);
  window->addSubview(view);
  view->makeConstraints([&](layout::ConstraintMaker& make) { make.left.bottom.right.equalTo(bar); });
  waitFacingABet();
  view->update(*table->turn(), me());
  EXPECT_EQ(frameInWindow(*view),
            (ui::Rect{300, 550 - PreBettingView::kPreferredHeight, 420, PreBettingView::kPreferredHeight}));
  EXPECT_EQ(frameInWindow(*view->checkCall).height(), PreBettingView::kToggleHeight);
  ASSERT_TRUE(gen->click(*view->checkCall));
  EXPECT_EQ(stored(), raw(PreBetAction::call));
}

// At the narrowest bar the table lays out, and at the widest, every shown toggle reads its title
// whole in both languages: on one line or broken once between words, never cut off, at no less
// than the smallest size a title shrinks to, inside its toggle, and no toggle over another.
TEST_F(PreBettingTest, EveryTitleReadsWholeAtTheNarrowestAndWidestBarInBothLanguages) {
  struct Restore {
    ~Restore() { engine::Localisation::shared().setLanguage("en"); }
  } restore;
  struct Situation {
    const char* name;
    bool fixedLimit;
    int64_t toMatch;  // the user has 0 in; 0: nothing to call
    int64_t chips;
    // The smallest share of its size a title may shrink to; an amount in the millions may go
    // further at the narrowest bar, but still reads whole.
    double smallestScale;
  };
  const Situation situations[] = {
      {"nothing to call", false, 0, 1000, PreBetButton::kSmallestTitleScale},
      {"facing a bet", false, 6000, 100000, PreBetButton::kSmallestTitleScale},
      {"facing a long bet, fixed limit", true, 123456789, 987654321, 0.5},
      {"a raise takes every chip", true, 60, 60, PreBetButton::kSmallestTitleScale},
  };
  table->currency = engine::Currency{2, "EUR", 100, "€", 2};
  for (const char* language : {"en", "de"}) {
    engine::Localisation::shared().setLanguage(language);
    for (double width : {BottomBettingBar::kMinimumWidth, PreBettingView::kPreferredWidth}) {
      for (const auto& s : situations) {
        SCOPED_TRACE(std::string(language) + ", " + std::to_string(int(width)) + ", " + s.name);
        table->isFixedLimit = s.fixedLimit;
        me().betAmount = 0;
        me().chips = s.chips;
        auto b = betting();
        b.roundBet = 0;
        b.betToMatch = b.callAmount = s.toMatch;
        b.stack = s.chips;
        auto turn = startTurn(kOtherId, b);
        auto view =
            place(ui::View::make<PreBettingView>(provider), ui::Rect{0, 400, width, PreBettingView::kPreferredHeight});
        view->update(*turn, me());
        window->layoutPass();
        std::vector<ui::Rect> shown;
        for (const auto& toggle : {view->fold, view->checkCall, view->callAny, view->raiseAny}) {
          if (toggle->isHidden()) continue;
          const std::string& title = toggle->title();
          SCOPED_TRACE(title);
          ASSERT_FALSE(title.empty());
          const ui::Rect frame = frameInWindow(*toggle);
          EXPECT_GE(frame.minX(), 0);
          EXPECT_LE(frame.maxX(), width + 0.01);
          for (const auto& other : shown) EXPECT_FALSE(other.intersects(frame)) << other << " " << frame;
          shown.push_back(frame);
          const auto& label = *toggle->nameLabel;
          std::string joined = label.text();
          std::size_t cut = joined.find('\n');
          if (cut != std::string::npos) {
            EXPECT_EQ(joined.find('\n', cut + 1), std::string::npos) << joined;
            // The break stands where a space was, or after a slash.
            joined = joined[cut - 1] == '/' ? joined.erase(cut, 1) : joined.replace(cut, 1, " ");
          }
          EXPECT_EQ(joined, title);
          EXPECT_LE(label.frame().maxX(), toggle->bounds().width() + 0.01);
          auto layout = label.currentLayout();
          EXPECT_FALSE(layout->isTruncated()) << label.text();
          EXPECT_LE(layout->size().width, label.frame().width() + 0.01) << label.text();
          EXPECT_LE(layout->size().height, label.frame().height() + 0.5) << label.text();
          EXPECT_GE(label.displayedFont().size, PreBetButton::titleFont().size * s.smallestScale - 0.01)
              << label.text();
        }
        EXPECT_GE(shown.size(), 3u);
        view->removeFromSuperview();
      }
    }
  }
}

// Where a third of the row holds every title, the three toggles stand side by side.
TEST_F(PreBettingTest, AWideRowKeepsFoldCheckAndCallAnyInOneRow) {
  auto view = place(ui::View::make<PreBettingView>(provider), ui::Rect{0, 400, 420, PreBettingView::kPreferredHeight});
  view->update(*waitWithNothingToCall(), me());
  window->layoutPass();
  EXPECT_EQ(view->columns(), 3);
  EXPECT_EQ(frameInWindow(*view->fold).minY(), frameInWindow(*view->callAny).minY());
  EXPECT_LT(frameInWindow(*view->checkCall).maxX(), frameInWindow(*view->callAny).minX());
}

}  // namespace
}  // namespace betting
