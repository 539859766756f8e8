#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/MiniGamePresenter.h"
#include "app/RootViewController.h"
#include "ui/testing/RecordingTransport.h"
#include "lobby/LobbyModel.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "table/PokerTableController.h"
#include "tournaments/SpinNGo/SpinNGoView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

using foundation::Json;
using foundation::Size;
namespace b = engine::protocol::battleship;

constexpr int64_t kTournament = 3000004, kTable = 90;

Json boardGame() {
  Json rows = Json::array();
  for (int r = 0; r < 3; ++r) {
    Json row = Json::array();
    for (int c = 0; c < 3; ++c) row.push_back(Json{{b::kLocation, r * 3 + c}, {b::kState, 0}});
    rows.push_back(row);
  }
  return Json{{b::kColumns, 3}, {b::kRows, rows}, {b::kShips, Json::array({Json{{b::kSize, 2}, {b::kSunk, false}}})}};
}

class MiniGamePresenterTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 700});
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::ViewController> top = root;
  std::shared_ptr<MiniGamePresenter> presenter = MiniGamePresenter::make();
  std::shared_ptr<PokerTableController> tableController;

  void SetUp() override {
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(std::make_shared<testing::RecordingTransport>());
    engine::TableManager::shared().clear();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    presenter->mainController = [this] { return root; };
    presenter->topMostController = [this](std::shared_ptr<ui::ViewController>) { return top; };
    presenter->tableControllerOfTournament = [this](int64_t id) {
      return id == kTournament ? tableController : nullptr;
    };
  }
  void TearDown() override {
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
  }
  void openTournamentTable(std::optional<Json> board) {
    engine::LobbyTable summary;
    summary.tournamentID = kTournament;
    auto table = engine::TableManager::shared().openTable(kTable, summary);
    table->isTournament = true;
    table->battleshipBoard = std::move(board);
  }
  void ask(std::any payload) {
    presenter->showBattleshipBoard({engine::NotificationNames::battleshipBoard, std::move(payload)});
  }
  engine::BattleShipAskPlayerHitData askData() const { return {5, kTournament, kTable}; }
  bool hasReel(const std::shared_ptr<ui::View>& view) const { return view->findById(SpinNGoView::kReelId) != nullptr; }
  std::vector<std::string> reelTexts(const std::shared_ptr<ui::View>& view) const {
    std::vector<std::string> texts;
    auto reel = view->findById(SpinNGoView::kReelId);
    if (!reel || reel->subviews().empty()) return texts;
    for (const auto& row : reel->subviews().front()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(row)) texts.push_back(label->text());
    return texts;
  }
};

TEST_F(MiniGamePresenterTest, TheBoardShowsOnlyForAHeldTableWithAReadableBoard) {
  struct Case {
    const char* what;
    std::optional<std::optional<Json>> table;  // none: no table at all
    std::any payload;
  };
  std::vector<Case> cases{
      {"payload of another type", std::optional<Json>(boardGame()), std::any(42)},
      {"no table of the tournament", std::nullopt, std::any(askData())},
      {"a table without a board", std::optional<Json>(), std::any(askData())},
      {"a malformed board", std::optional<Json>(Json{{b::kRows, "x"}}), std::any(askData())},
  };
  for (const auto& c : cases) {
    engine::TableManager::shared().clear();
    if (c.table) openTournamentTable(*c.table);
    ask(c.payload);
    advance(0.5);
    EXPECT_EQ(presenter->battleShipPopover(), nullptr) << c.what;
    EXPECT_TRUE(root->view()->subviews().empty()) << c.what;
    EXPECT_TRUE(engine::Socket::shared().sentRequests().empty()) << c.what;
  }
}

TEST_F(MiniGamePresenterTest, TheBoardGoesOverTheTopScreenSendsTheShotAndClosesInTwoSteps) {
  top = std::make_shared<ui::ViewController>();
  root->addChild(top);
  root->view()->addSubview(top->view());
  viewlayer::fillBackground(*top->view());
  openTournamentTable(boardGame());
  ask(askData());
  auto popover = presenter->battleShipPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->view()->superview(), top->view().get());
  EXPECT_TRUE(popover->isPopupVisible());
  advance(0.5);
  window->layoutPass();
  EXPECT_EQ(popover->view()->frame(), top->view()->bounds());

  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(minigame::BattleshipView::cellId(4)));
  EXPECT_TRUE(popover->isPopupVisible());  // a shot is no tap on the backdrop
  const auto& sent = engine::Socket::shared().sentRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, engine::protocol::kBattleshipHit);
  EXPECT_EQ(sent[0].payload, (Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", 4}}));

  ASSERT_TRUE(gen.tapById(minigame::BattleshipView::kCloseId));
  EXPECT_FALSE(popover->isPopupVisible());
  advance(0.35);
  EXPECT_TRUE(popover->view()->isHidden());
  EXPECT_EQ(popover->view()->superview(), top->view().get());
  advance(0.2);
  EXPECT_EQ(popover->view()->superview(), nullptr);
  EXPECT_EQ(presenter->battleShipPopover(), popover);  // the last board is kept
}

TEST_F(MiniGamePresenterTest, ANewBoardReplacesTheLastOne) {
  openTournamentTable(boardGame());
  ask(askData());
  auto first = presenter->battleShipPopover();
  ask(askData());
  ASSERT_NE(presenter->battleShipPopover(), nullptr);
  EXPECT_NE(presenter->battleShipPopover(), first);
}

TEST_F(MiniGamePresenterTest, TheSpinReelShowsTheMultipliersAndStopsOnTheDrawnOne) {
  engine::ServerMsg message;
  message.tableID = kTable;
  message.value = 5;
  message.numbers = std::vector<double>{2.0, 5.0, 10.0};
  presenter->showSpinNGo({engine::NotificationNames::showSpinNGo, message});
  window->layoutPass();
  ASSERT_TRUE(hasReel(root->view()));
  auto texts = reelTexts(root->view());
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"X2", "X5", "X10"}));
  advance(SpinNGoView::kSpinDuration + SpinNGoView::kHoldDuration + 0.5);
  EXPECT_FALSE(hasReel(root->view()));
}

TEST_F(MiniGamePresenterTest, SpinMessagesWithoutADrawableValueShowNoReel) {
  struct Case {
    const char* what;
    std::any payload;
  };
  engine::ServerMsg noTable;
  noTable.value = 5;
  noTable.numbers = std::vector<double>{5.0};
  engine::ServerMsg notAmong;
  notAmong.tableID = kTable;
  notAmong.value = 7;
  notAmong.numbers = std::vector<double>{2.0, 5.0};
  engine::ServerMsg noList;
  noList.tableID = kTable;
  noList.value = 2;
  std::vector<Case> cases{{"another payload", std::any(std::string("x"))},
                          {"the optional integer empty", std::any(noTable)},
                          {"value not among the multipliers", std::any(notAmong)},
                          {"no multipliers", std::any(noList)}};
  for (const auto& c : cases) {
    presenter->showSpinNGo({engine::NotificationNames::showSpinNGo, c.payload});
    EXPECT_FALSE(hasReel(root->view())) << c.what;
  }
}

TEST_F(MiniGamePresenterTest, TheSpinReelGoesOverTheMainControllerWhenItIsNotTheLobbyRoot) {
  top = std::make_shared<ui::ViewController>();
  engine::ServerMsg message;
  message.tableID = kTable;
  message.value = 2;
  message.numbers = std::vector<double>{2.0};
  presenter->showSpinNGo({engine::NotificationNames::showSpinNGo, message});
  EXPECT_TRUE(hasReel(root->view()));
  EXPECT_FALSE(hasReel(top->view()));
}

// The main controller is the main window's navigation; the lobby root on top of it hosts the reel.
TEST_F(MiniGamePresenterTest, TheSpinReelGoesOverTheLobbyRootWhenThatIsTheTopMostScreen) {
  auto lobbyRoot =
      std::make_shared<RootViewController>(std::make_shared<LobbyModel>(), std::make_shared<ui::ViewController>());
  root->view()->addSubview(lobbyRoot->view());
  top = lobbyRoot;
  engine::ServerMsg message;
  message.tableID = kTable;
  message.value = 2;
  message.numbers = std::vector<double>{2.0};
  presenter->showSpinNGo({engine::NotificationNames::showSpinNGo, message});
  EXPECT_TRUE(hasReel(lobbyRoot->view()));
}

TEST_F(MiniGamePresenterTest, TheRobReelRunsOverTheTournamentsTableAndStopsOnTheTarget) {
  auto record = [](int64_t id, std::string name) {
    engine::BountySpellPlayerModel p;
    p.id = id;
    p.name = std::move(name);
    return p;
  };
  engine::RobAPlayerSpellUse use{record(1, "Mira"),
                                 record(3, "Lena"),
                                 {record(1, "Mira"), record(2, "Oskar"), record(3, "Lena")},
                                 150,
                                 kTournament};
  presenter->showRobAPlayer({engine::NotificationNames::showRobAPlayer, use});  // no table window
  EXPECT_FALSE(hasReel(root->view()));

  tableController = std::make_shared<PokerTableController>(std::make_shared<engine::CurrentTableProvider>(kTable));
  window->rootViewController()->view()->addSubview(tableController->view());
  use.target = record(9, "Nobody");
  presenter->showRobAPlayer({engine::NotificationNames::showRobAPlayer, use});  // target not among the players
  EXPECT_FALSE(hasReel(tableController->view()));

  use.target = record(3, "Lena");
  presenter->showRobAPlayer({engine::NotificationNames::showRobAPlayer, use});
  ASSERT_TRUE(hasReel(tableController->view()));
  auto texts = reelTexts(tableController->view());
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
            (std::vector<std::string>{"Mira", "Oskar", "Lena"}));
}

TEST_F(MiniGamePresenterTest, ListenersOnTheOwnerReachThePresenterWhileItLives) {
  engine::ObservableClass owner;
  presenter->registerListeners(owner);
  EXPECT_EQ(owner.notificationsListening(),
            (std::vector<engine::NotificationNames>{engine::NotificationNames::battleshipBoard,
                                                    engine::NotificationNames::showSpinNGo,
                                                    engine::NotificationNames::showRobAPlayer}));
  openTournamentTable(boardGame());
  engine::postNotification(engine::NotificationNames::battleshipBoard, askData());
  EXPECT_NE(presenter->battleShipPopover(), nullptr);
  presenter.reset();
  engine::postNotification(engine::NotificationNames::battleshipBoard, askData());  // nothing left to run
}

}  // namespace
}  // namespace app
