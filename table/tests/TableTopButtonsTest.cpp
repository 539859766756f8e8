// The top buttons of the table's wide arrangement: one "info" button at a tournament table, none
// at a cash table, shown while the window is wider than tall; the info button opens the table's
// tournament in the tournament window.

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Protocol.h"
#include "table/PokerTableController.h"
#include "table/TournamentOpener.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using foundation::Json;
namespace p = engine::protocol;

constexpr int64_t kTable = 7, kTournament = 500;

class TableTopButtonsTest : public testing::OpenTablesTest {
 protected:
  TableTopButtonsTest() {
    engine::LobbyManager::shared().resetForTesting();
    TournamentOpener::shared().setOpenningTournament(std::nullopt);
    table = openTable(kTable, "Final Table");
    seatUser(*table, {"AS", "KD"});
    table->isTournament = true;
    table->summary.tournamentID = kTournament;
  }
  ~TableTopButtonsTest() override {
    if (controller) window->setRootViewController(nullptr);
    runUntilIdle();
    engine::LobbyManager::shared().resetForTesting();
    TournamentOpener::shared().setOpenningTournament(std::nullopt);
  }
  void show(ui::Size size) {
    window->setFrame({{0, 0}, size});
    controller = showTable(kTable, *window);
    takeSent();
  }
  std::shared_ptr<TableTopButtonsView> strip() const {
    for (const auto& v : controller->containerView()->subviews())
      if (auto s = std::dynamic_pointer_cast<TableTopButtonsView>(v)) return s;
    return nullptr;
  }
  static void listTournament() {
    auto& lobby = engine::LobbyManager::shared();
    const uint64_t generation = lobby.requestSent();
    Json row{{p::row::kId, kTournament}, {p::row::kName, "Sunday Million"}, {p::row::kGameType, 2}};
    lobby.tablesReceived(Json{{p::field::kTables, Json::array({row})}}, generation);
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<PokerTableController> controller;
};

TEST_F(TableTopButtonsTest, ATournamentTableHasOneInfoButtonEachRefreshACashTableNone) {
  show({900, 600});
  const auto& buttons = controller->landscapeVM().topButtons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].type, TableTopButton::Type::imageButtonNamed);
  EXPECT_EQ(buttons[0].name, "info");
  EXPECT_TRUE(buttons[0].isEnabled);
  EXPECT_TRUE(std::regex_match(buttons[0].id,
                               std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
      << buttons[0].id;
  auto shown = strip();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->isHidden());
  ASSERT_EQ(shown->buttons().size(), 1u);
  const auto first = shown->buttons()[0];

  // Every refresh makes the button again (a new id); the strip keeps its view.
  const std::string id = buttons[0].id;
  controller->updateHUD();
  ASSERT_EQ(controller->landscapeVM().topButtons().size(), 1u);
  EXPECT_NE(controller->landscapeVM().topButtons()[0].id, id);
  EXPECT_EQ(strip()->buttons()[0], first);

  table->isTournament = false;
  controller->updateHUD();
  EXPECT_TRUE(controller->landscapeVM().topButtons().empty());
  EXPECT_TRUE(strip()->isHidden());
}

TEST_F(TableTopButtonsTest, AWindowTallerThanWideShowsNoTopButtons) {
  show({600, 900});
  EXPECT_EQ(controller->landscapeVM().topButtons().size(), 1u);
  ASSERT_TRUE(strip());
  EXPECT_TRUE(strip()->isHidden());
}

TEST_F(TableTopButtonsTest, TheInfoButtonOpensTheListedTournamentOrAsksTheRoomForIt) {
  show({900, 600});
  // Not listed: the room is asked for the tournament's summary (the lobby opens its window).
  strip()->buttons()[0]->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(takeSent(), (std::vector<std::string>{std::string(p::kTournamentSummary) + " " +
                                                  Json{{p::field::kTournamentId, kTournament}}.dump()}));
  EXPECT_FALSE(TournamentOpener::shared().openningTournament());

  // Listed: its row goes to the tournament window at once.
  listTournament();
  controller->showTournamentInfo();
  const auto opened = TournamentOpener::shared().openningTournament();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->id, kTournament);
  EXPECT_TRUE(takeSent().empty());

  // A table without a tournament id, or the engine without the table: nothing.
  TournamentOpener::shared().setOpenningTournament(std::nullopt);
  table->summary.tournamentID.reset();
  controller->showTournamentInfo();
  engine::TableManager::shared().clear();
  controller->showTournamentInfo();
  EXPECT_TRUE(takeSent().empty());
  EXPECT_FALSE(TournamentOpener::shared().openningTournament());
}

TEST_F(TableTopButtonsTest, TheTitleBarsInfoOpensTheTournamentOfATournamentTableOnly) {
  show({900, 600});
  listTournament();
  controller->showTableInfo();
  const auto opened = TournamentOpener::shared().openningTournament();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->id, kTournament);

  // A cash table has no tournament to open and asks the room for nothing.
  TournamentOpener::shared().setOpenningTournament(std::nullopt);
  table->isTournament = false;
  controller->showTableInfo();
  engine::TableManager::shared().clear();
  controller->showTableInfo();
  EXPECT_FALSE(TournamentOpener::shared().openningTournament());
  EXPECT_TRUE(takeSent().empty());
}

}  // namespace
}  // namespace app
