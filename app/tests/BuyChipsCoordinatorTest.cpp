#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BuyChipsCoordinator.h"
#include "cashier/BuyChipsPopup.h"
#include "cashier/tests/support/CashierFixture.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace app {
namespace {

using foundation::Json;
constexpr int64_t kTable = 42;

// A cash table in dollars with buy-ins of 40.00 to 200.00 and the user seated, its window's root
// view in the fixture's window, and the coordinator installed as the application does.
class BuyChipsCoordinatorTest : public testing::CashierFixture {
 protected:
  BuyChipsCoordinatorTest() {
    table = openSeatedCashTable(kTable);
    root = ui::View::make<ui::View>();
    root->setFrame({0, 0, 1000, 700});
    window->addSubview(root);
    coordinator = BuyChipsCoordinator::install();
  }
  ~BuyChipsCoordinatorTest() override {
    buyChipsButtonHandler() = nullptr;
    engine::TableManager::shared().clear();
  }

  // The popup of the table's window is on screen.
  bool popupShown() { return coordinator->popup(provider, root)->isShowing(); }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<engine::CurrentTableProvider> provider = std::make_shared<engine::CurrentTableProvider>(kTable);
  std::shared_ptr<ui::View> root;
  std::shared_ptr<BuyChipsCoordinator> coordinator;
};

// The table's button opens the popup only when a buy is possible: below the table's maximum
// stack and with at least the minimum buy-in on the balance; otherwise it says which.
TEST_F(BuyChipsCoordinatorTest, TheButtonOpensThePopupOnlyWhenABuyIsPossible) {
  struct Case {
    const char* what;
    long long balanceCents;
    double chips;
    const char* popupKey;  // nullptr: the popup opens, no message
  };
  const Case cases[] = {
      {"plenty, no chips", 250000, 0, nullptr},
      {"exactly the minimum on the balance", 4000, 0, nullptr},
      {"one cent short of the minimum", 3999, 0, "TEXT.NOTENOUGHFUNDSTABLE"},
      {"nothing on the balance", 0, 0, "TEXT.NOTENOUGHFUNDSTABLE"},
      {"a cent below the maximum stack", 250000, 19999, nullptr},
      {"at the maximum stack", 250000, 20000, "TEXT.MAXCHIPS"},
      {"above the maximum stack", 250000, 25000, "TEXT.MAXCHIPS"},
      {"full stack and no money: the stack is told first", 0, 20000, "TEXT.MAXCHIPS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    signIn(true, Json{{"USD", c.balanceCents}, {"PLAY", 0}});
    table->game->players[0].chips = c.chips;
    popups.clear();
    ASSERT_TRUE(buyChipsButtonHandler());
    buyChipsButtonHandler()(provider, root);
    runUntilIdle();
    if (c.popupKey) {
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_EQ(popups[0].text, engine::clean(c.popupKey));
      EXPECT_FALSE(popupShown());
    } else {
      EXPECT_TRUE(popups.empty());
      EXPECT_TRUE(popupShown());
      EXPECT_FALSE(coordinator->popup(provider, root)->isRebuySituation) << "the button is never a rebuy";
    }
    coordinator->popup(provider, root)->hide(false);
    runUntilIdle();
  }
}

// A table the engine does not know, or one already closed, opens nothing.
TEST_F(BuyChipsCoordinatorTest, AnUnknownTableOpensNothing) {
  auto other = std::make_shared<engine::CurrentTableProvider>(kTable + 1);
  buyChipsButtonHandler()(other, root);
  runUntilIdle();
  EXPECT_TRUE(popups.empty());
  EXPECT_FALSE(coordinator->popup(other, root)->isShowing());
}

// One popup per table window, kept while the window lives and released with it (with the
// table's provider it holds), though the popup holds that provider itself.
TEST_F(BuyChipsCoordinatorTest, EachTableWindowHasOnePopupThatGoesWithIt) {
  auto first = coordinator->popup(provider, root);
  EXPECT_EQ(coordinator->popup(provider, root), first);
  auto secondProvider = std::make_shared<engine::CurrentTableProvider>(kTable);
  auto secondRoot = ui::View::make<ui::View>();
  auto second = coordinator->popup(secondProvider, secondRoot);
  EXPECT_NE(second, first) << "another window of the same table has its own popup";
  second->show();
  second->hide(false);
  runUntilIdle();
  std::weak_ptr<BuyChipsView> gone = second;
  std::weak_ptr<engine::CurrentTableProvider> goneProvider = secondProvider;
  second.reset();
  secondProvider.reset();
  secondRoot.reset();                  // the second window closes
  coordinator->popup(provider, root);  // a later use drops the closed window's entry
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(goneProvider.expired());
  EXPECT_EQ(coordinator->popup(provider, root), first) << "the open window keeps its popup";
}

// The room's timed request is taken only for the user's own seat at a cash table; other
// players' statuses and tournament tables open nothing.
TEST_F(BuyChipsCoordinatorTest, TheRoomsRequestIsIgnoredForOthersAndForTournaments) {
  struct Case {
    const char* what;
    int playerId;
    bool tournament;
    bool hasTableId;
  };
  const Case cases[] = {
      {"another player's status", 8, false, true},
      {"a tournament table", 7, true, true},
      {"no table named", 7, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    table->isTournament = c.tournament;
    Json data{{"PlayerData", {{"Id", c.playerId}, {"Status", static_cast<int>(engine::PlayerStatus::noChips)}}},
              {"Value2", 20}};
    if (c.hasTableId) data["tableId"] = kTable;
    coordinator->buyChipsStatus(data);
    runUntilIdle();
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(popups.empty());
  }
}

}  // namespace
}  // namespace app
