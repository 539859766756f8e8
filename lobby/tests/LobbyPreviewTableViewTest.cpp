/*
 * Checks the preview pane of a selected cash table in both its forms: a list of the seated
 * players, and a miniature table with Join and Open buttons. The skin in force when the pane is
 * built decides which form it takes. Each test builds a pane, hands it rows through assign, then
 * reads its labels, cells or buttons. What a press sets off is caught in two places: the pane's
 * callbacks record table ids, and a recording transport behind the shared socket keeps the
 * waiting-list requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyPreviewTableView.h"
#include "lobby/LobbyTablePreviewViewCell.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/TextCase.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/RecordingTransport.h"

namespace app {
namespace {

using engine::clean;
using foundation::upperCased;

// The socket and the session are process-wide singletons, so the fixture resets them both before
// and after a test; otherwise a signed-in user or a transport from one test could leak into the
// next.
class LobbyPreviewTableViewTest : public testing::ComponentWindowTest {
 protected:
  LobbyPreviewTableViewTest() {
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(transport);
    engine::SessionManager::shared().resetForTesting();
  }
  ~LobbyPreviewTableViewTest() override {
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
  }

  // The skin has to be set before the view is made, because the pane has its list or its buttons
  // from construction on: skin 1 gives a tableView and no joinButton, kMiniatureSkin the reverse.
  std::shared_ptr<LobbyPreviewTableView> pane(int skinID) {
    engine::Skin::shared().skinID = skinID;
    auto p = ui::View::make<LobbyPreviewTableView>();
    p->onJoinPokerWithTableID = [this](int64_t id) { joined.push_back(id); };
    p->onOpenPokerWithTableID = [this](int64_t id) { opened.push_back(id); };
    return place(p, {0, 0, 360, 420});
  }
  // A cash table of six seats; `seats` lists the occupied ones (1-based) with their chips.
  static engine::LobbyRow table(std::optional<std::vector<std::pair<int, int64_t>>> seats,
                                std::vector<std::string> waiting = {}, bool waitingList = false, bool blocked = false) {
    auto t = std::make_shared<engine::LobbyTable>();
    t->id = 77;
    t->name = "Vega 7";
    t->currencyId = 1;
    t->seatCount = 6;
    t->waitingList = std::move(waiting);
    t->hasWaitingList = waitingList;
    t->isJoinBlocked = blocked;
    // No value and an empty list mean different things: without a value the row has no live seats
    // at all and the pane says it is loading, while an empty list gives six free seats.
    if (seats) {
      engine::LiveLobbyRingSelected live;
      live.tableID = 77;
      // All six seats go in as free first, so they stay in seat order whatever order the caller
      // used, and index seat - 1 exists for seats 1 to 6. {5, 250} replaces live.seats[4] with an
      // occupied seat 5 held by "player5" with 250 chips.
      for (int s = 1; s <= 6; ++s) live.seats.push_back({s, false, "", 0});
      for (const auto& [seat, chips] : *seats)
        live.seats[static_cast<std::size_t>(seat - 1)] = {seat, true, "player" + std::to_string(seat), chips};
      t->liveLobbyRingSelected = live;
    }
    return t;
  }
  // Buttons and preview are refreshed by separate calls, so both are made after the row is set.
  // The layout pass comes last, before rowTexts asks the table for its visible cells.
  void assign(LobbyPreviewTableView& p, engine::LobbyRow row) {
    p.table = std::move(row);
    p.updateButtons();
    p.reloadPreview();
    window->layoutIfNeeded();
  }
  // Joins the three labels of a visible row with spaces, so one string comparison covers number,
  // player and chips.
  std::vector<std::string> rowTexts(LobbyPreviewTableView& p) {
    std::vector<std::string> out;
    for (const auto& c : p.tableView->visibleCells()) {
      auto* cell = dynamic_cast<LobbyTablePreviewViewCell*>(c.get());
      out.push_back(cell->mainLabel->text() + " " + cell->playerNameLabel->text() + " " + cell->creditLbl->text());
    }
    return out;
  }
  // The name is all the pane needs here: it is compared with the names on the table's waiting
  // list.
  void signIn(const std::string& name) {
    engine::UserModel user;
    user.userName = name;
    engine::SessionManager::shared().setUser(user);
  }
  // Gives a sent message as its name, a space and its JSON payload, in the order sent.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    for (const auto& r : transport->sent) out.push_back(r.name + " " + r.payload.dump());
    return out;
  }

  // Member initialisers run before the constructor's body, so the transport already exists when
  // the constructor hands it to the socket.
  std::shared_ptr<testing::RecordingTransport> transport = std::make_shared<testing::RecordingTransport>();
  std::vector<int64_t> joined, opened;
};

TEST_F(LobbyPreviewTableViewTest, TheListSaysWhatItHasAndShowsTheSeatedPlayersInSeatOrder) {
  auto p = pane(1);
  ASSERT_NE(p->tableView, nullptr);
  EXPECT_EQ(p->joinButton, nullptr);
  EXPECT_FALSE(p->topHeaderView->isHidden());
  struct Case {
    const char* name;
    engine::LobbyRow row;
    std::string message;
    std::size_t rows;
  };
  // The order matters: the pane is reused from case to case, and the three seated players must
  // come last because their rows are read again after the loop.
  const Case cases[] = {
      {"nothing selected", nullptr, clean("LABEL.NOTABLESELECTED"), 0},
      {"no live seats yet", table(std::nullopt), clean("LABEL.LOADING"), 0},
      {"nobody seated", table(std::vector<std::pair<int, int64_t>>{}), clean("LABEL.EMPTY"), 0},
      {"three seated", table(std::vector<std::pair<int, int64_t>>{{2, 15000}, {5, 250}, {6, 99}}), "", 3},
  };
  for (const auto& c : cases) {
    assign(*p, c.row);
    EXPECT_EQ(p->centerLabel->text(), c.message) << c.name;
    EXPECT_EQ(p->tableView->numberOfRows(0), static_cast<int>(c.rows)) << c.name;
    // The list layout has no buttons to update.
    EXPECT_EQ(p->joinButton, nullptr);
  }
  engine::Currency usd = engine::Currency::withId(1);
  // The expected amounts go through the same currency conversion and display configuration as real
  // ones, so the test does not depend on how money is formatted.
  auto money = [&](int64_t chips) {
    return engine::CurrencyDisplayer::display(usd.display(static_cast<double>(chips)),
                                              engine::CurrencyDisplayer::configuration(usd));
  };
  // The first number counts rows and is not the seat: seats 2, 5 and 6 appear as rows 1, 2 and 3,
  // with the free seats left out.
  EXPECT_EQ(rowTexts(*p), (std::vector<std::string>{"1 player2 " + money(15000), "2 player5 " + money(250),
                                                    "3 player6 " + money(99)}));
}

TEST_F(LobbyPreviewTableViewTest, TheMiniatureShowsOnceLiveSeatsCameAndHidesOnlyOnDeselection) {
  auto p = pane(LobbyPreviewTableView::kMiniatureSkin);
  EXPECT_EQ(p->tableView, nullptr);
  EXPECT_TRUE(p->topHeaderView->isHidden());
  EXPECT_TRUE(p->miniContainer->isHidden());
  ASSERT_NE(p->joinButton, nullptr);
  EXPECT_FALSE(p->joinButton->isEnabled());
  EXPECT_FALSE(p->openButton->isEnabled());

  assign(*p, table(std::nullopt));
  EXPECT_EQ(p->centerLabel->text(), clean("LABEL.LOADING"));
  EXPECT_TRUE(p->miniContainer->isHidden());  // as it was
  // Opening needs just a selected table, not its live seats, so the button is enabled while the
  // preview is still loading.
  EXPECT_TRUE(p->openButton->isEnabled());
  assign(*p, table(std::vector<std::pair<int, int64_t>>{}));
  EXPECT_EQ(p->centerLabel->text(), "");  // nobody seated says nothing here
  EXPECT_FALSE(p->miniContainer->isHidden());
  assign(*p, table(std::nullopt));  // another table, still loading: the miniature stays
  EXPECT_FALSE(p->miniContainer->isHidden());
  assign(*p, nullptr);
  EXPECT_TRUE(p->miniContainer->isHidden());
  EXPECT_FALSE(p->joinButton->isEnabled());
  EXPECT_EQ(p->centerLabel->text(), clean("LABEL.NOTABLESELECTED"));
}

TEST_F(LobbyPreviewTableViewTest, JoinJoinsTheTableOrItsWaitingListAndOpenOpens) {
  auto p = pane(LobbyPreviewTableView::kMiniatureSkin);
  signIn("demo");
  const std::vector<std::pair<int, int64_t>> none;
  struct Case {
    const char* name;
    engine::LobbyRow row;
    bool enabled;
    std::string title;
    std::vector<int64_t> joined;
    // Joining a seat goes out through the callback and the waiting list through the socket, so a
    // case fills at most one of the two lists.
    std::vector<std::string> requests;
  };
  const std::string waitingList = upperCased(clean("LABEL.WAITINGLIST"));
  // With a waiting list the request's value says which way it goes: 1 puts the user on it, 0 takes
  // the user off. "demo" is signed in, so {"ann"} offers joining and {"ann", "demo"} offers
  // leaving. Blocking keeps the title but disables the button.
  const Case cases[] = {
      {"a seat to take", table(none), true, upperCased(clean("BUTTON.JOIN")), {77}, {}},
      {"a waiting list, the user not on it",
       table(none, {"ann"}, true),
       true,
       upperCased(clean("BUTTON.JOIN")) + " " + waitingList,
       {},
       {"table.waitingList {\"tableId\":77,\"value\":1}"}},
      {"the user waiting",
       table(none, {"ann", "demo"}, true),
       true,
       upperCased(clean("BUTTON.LEAVE")) + " " + waitingList,
       {},
       {"table.waitingList {\"tableId\":77,\"value\":0}"}},
      {"blocked",
       table(none, {"ann", "demo"}, true, true),
       false,
       upperCased(clean("BUTTON.LEAVE")) + " " + waitingList,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are emptied per case, since the pane and the transport are shared by all of
    // them.
    joined.clear();
    transport->sent.clear();
    assign(*p, c.row);
    EXPECT_EQ(p->joinButton->isEnabled(), c.enabled);
    EXPECT_EQ(p->joinButton->currentTitle(), c.title);
    p->joinTapped();  // as the button does; a blocked table ignores it whatever the button shows
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(requests(), c.requests);
    // The title follows the next refresh, not the tap.
    EXPECT_EQ(p->joinButton->currentTitle(), c.title);
  }
  // The blocked table from the last case is still selected, so this also shows that blocking stops
  // joining but not opening.
  ASSERT_TRUE(gen->click(*p->openButton));
  EXPECT_EQ(opened, (std::vector<int64_t>{77}));
  // Signed out, nobody of ours waits: joining the list, not leaving it.
  engine::SessionManager::shared().resetForTesting();
  transport->sent.clear();
  // The list still holds "demo", so only the missing user turns the request from 0 into 1.
  assign(*p, table(none, {"demo"}, true));
  p->joinTapped();
  EXPECT_EQ(requests(), (std::vector<std::string>{"table.waitingList {\"tableId\":77,\"value\":1}"}));
  // Nothing selected: the taps do nothing.
  assign(*p, nullptr);
  opened.clear();
  p->joinTapped();
  p->openTapped();
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace app
