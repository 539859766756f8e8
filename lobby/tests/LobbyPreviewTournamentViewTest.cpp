/*
 * Checks the preview pane of a selected tournament: when its buttons act, how the register button
 * looks, and what the details text says. Rows reach the pane in two ways. Some tests build a
 * LobbyTable by hand and pass it to show; others land JSON rows in the lobby store and change them
 * with delta, which also exercises the pane's own reaction to updates. Presses on register end in
 * a static hook that the fixture replaces with a recorder, and opened tables are recorded through
 * a callback.
 */
#include "lobby/LobbyPreviewTournamentView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lobby/tests/support/LobbyRowsFixture.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/SkinImages.h"

namespace app {
namespace {

using engine::clean;
using engine::TournamentStatus;
namespace r = engine::protocol::row;

class LobbyPreviewTournamentViewTest : public testing::LobbyRowsFixture {
 protected:
  LobbyPreviewTournamentViewTest() {
    engine::SessionManager::shared().resetForTesting();
    // The lobby is put in tournament mode before the pane is made and before a test lands rows.
    setMode(engine::LobbyGameModel::tournament);
    // registrationFlow returns a reference to a static function object, so assigning to it
    // replaces the flow for every pane. The recorder keeps the id, the registered flag and the
    // host, and starts no real registration.
    LobbyPreviewTournamentView::registrationFlow() = [this](const engine::LobbyTable& t,
                                                            const std::shared_ptr<ui::View>& host) {
      flowCalls.push_back({t.id, t.isRegistered, host.get()});
    };
    pane = place(ui::View::make<LobbyPreviewTournamentView>(), {0, 0, 330, 260});
    pane->onOpenTable = [this](int64_t id) { opened.push_back(id); };
  }
  ~LobbyPreviewTournamentViewTest() override {
    // The hook outlives the fixture and its lambda captures this, so it has to be cleared here; a
    // later call would otherwise reach a destroyed object.
    LobbyPreviewTournamentView::registrationFlow() = nullptr;
    engine::SessionManager::shared().resetForTesting();
  }

  // Setting the row alone does not redraw the pane; updateView does.
  void show(engine::LobbyRow row) {
    pane->tourney = std::move(row);
    pane->updateView();
  }
  // A hand-built row that never enters the store. It has no details and no ticket until a test
  // sets them.
  static std::shared_ptr<engine::LobbyTable> tournament(TournamentStatus status) {
    auto t = std::make_shared<engine::LobbyTable>();
    t->id = 41;
    t->gameType = 2;
    t->name = "Sunday Million";
    t->currencyId = 1;
    t->status = status;
    t->buyIn = 1000;
    t->entryFee = 100;
    return t;
  }
  std::shared_ptr<const ui::Image> background() const {
    return pane->registerButton->backgroundImage(ui::ControlState::normal);
  }

  // The flag is copied at the time of the call, so later changes to the row cannot alter what was
  // recorded. The host is a bare pointer kept for comparison only.
  struct FlowCall {
    int64_t id;
    bool registered;
    const ui::View* host;
  };
  std::shared_ptr<LobbyPreviewTournamentView> pane;
  std::vector<FlowCall> flowCalls;
  std::vector<int64_t> opened;
};

TEST_F(LobbyPreviewTournamentViewTest, WithoutATournamentNothingCanBePressedAndNoDetailsShow) {
  // A live tournament is shown first, so the pane has to undo its enabled buttons and visible
  // details rather than merely start without them.
  show(tournament(TournamentStatus::registering));
  show(nullptr);
  EXPECT_FALSE(pane->registerButton->isEnabled());
  EXPECT_FALSE(pane->openLobbyButton->isEnabled());
  EXPECT_TRUE(pane->mainLabel->isHidden());
  pane->registerToggleTapped();
  pane->openTableTapped();
  EXPECT_TRUE(flowCalls.empty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(LobbyPreviewTournamentViewTest, TheRegisterButtonFollowsTheTournamentsState) {
  // The user holds one ticket, with id 7. A tournament asking for ticket 7 gets the mark on the
  // button; one asking for ticket 8 does not.
  engine::SessionManager::shared().setTickets(foundation::Json::array({{{"id", 7}}}));
  struct Case {
    const char* what;
    TournamentStatus status;
    bool registered;
    std::optional<bool> possibleByDetails;  // none: no details yet
    std::string titleKey;                   // what the room names the button
    std::optional<int64_t> ticket;
    bool enabled;
    std::string title;
    std::string image;
    bool ticketMark;
  };
  // The image follows from two things: a disabled button is "ctaSide" whatever its title, and an
  // enabled one is "ctaAccent" for registering or "ctaCancel" for unregistering. A title key set
  // by the room replaces the title and also brings "ctaCancel", even for a user who is not
  // registered.
  const Case cases[] = {
      {"registering", TournamentStatus::registering, false, {}, "", {}, true, "Register", "ctaAccent", false},
      {"registered", TournamentStatus::registering, true, {}, "", {}, true, "Unregister", "ctaCancel", false},
      {"announced", TournamentStatus::announced, false, {}, "", {}, true, "Register", "ctaAccent", false},
      {"late", TournamentStatus::lateRegistration, false, {}, "", {}, true, "Register", "ctaAccent", false},
      {"running", TournamentStatus::running, false, {}, "", {}, false, "Register", "ctaSide", false},
      {"completed registered", TournamentStatus::completed, true, {}, "", {}, false, "Unregister", "ctaSide", false},
      {"details refuse", TournamentStatus::registering, false, false, "", {}, false, "Register", "ctaSide", false},
      {"details allow", TournamentStatus::registering, false, true, "", {}, true, "Register", "ctaAccent", false},
      {"room's own title",
       TournamentStatus::registering,
       false,
       {},
       "BUTTON.OPENLOBBY",
       {},
       true,
       "Open Lobby",
       "ctaCancel",
       false},
      {"ticket held", TournamentStatus::registering, false, {}, "", 7, true, "Register", "ctaAccent", true},
      {"ticket not held", TournamentStatus::registering, false, {}, "", 8, true, "Register", "ctaAccent", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = tournament(c.status);
    t->isRegistered = c.registered;
    // Without details isRegistrationPossible is false but must not count: the plain "registering"
    // case is enabled, while "details refuse", with the same false and hasDetails set, is not.
    t->hasDetails = c.possibleByDetails.has_value();
    t->isRegistrationPossible = c.possibleByDetails.value_or(false);
    t->registerButtonTitleKey = c.titleKey;
    t->ticketID = c.ticket;
    show(t);
    EXPECT_EQ(pane->registerButton->isEnabled(), c.enabled);
    EXPECT_EQ(pane->registerButton->currentTitle(), c.title);
    EXPECT_EQ(background(), ui::Image::named(engine::SkinImages::named(c.image)));
    // The button's image is the ticket mark, separate from the background checked above; no image
    // means no mark.
    EXPECT_EQ(pane->registerButton->image(ui::ControlState::normal) != nullptr, c.ticketMark);
    flowCalls.clear();
    // The handler is called directly, past the button's enabled state, so the disabled cases prove
    // that the handler itself refuses to start the flow.
    pane->registerToggleTapped();
    EXPECT_EQ(flowCalls.size(), c.enabled ? 1u : 0u);
  }
}

TEST_F(LobbyPreviewTournamentViewTest, RegisteringHandsTheFlowTheRowAsTheRoomHasItNowOverTheWindow) {
  auto j = rowJson(41);
  land({j});
  // The pane gets the store's own row here, so the row and the store agree until the lines below
  // part them.
  show(engine::LobbyManager::shared().row(41));
  // The room registers the user meanwhile: the pane's old row is out of date.
  j[r::kRegistered] = 12;
  delta({}, {j}, {});
  // The copy leaves the store's row untouched and is made to differ from it in isRegistered. The
  // flag that reaches the flow therefore tells which of the two was passed: true for the pane's
  // copy, false for the store's row.
  auto registered = std::make_shared<engine::LobbyTable>(*engine::LobbyManager::shared().row(41));
  registered->isRegistered = true;
  pane->tourney = registered;  // what the list held when it was selected
  pane->registerToggleTapped();
  ASSERT_EQ(flowCalls.size(), 1u);
  EXPECT_EQ(flowCalls[0].id, 41);
  EXPECT_FALSE(flowCalls[0].registered);  // the store's row, not the stale copy
  // The flow is hosted by the window that contains the pane, not by the pane itself.
  EXPECT_EQ(flowCalls[0].host, window.get());
}

TEST_F(LobbyPreviewTournamentViewTest, TheDetailsFollowTheRoomsUpdatesOfTheSelectedTournament) {
  auto j = rowJson(41);
  j[r::kRegistered] = 3;
  j[r::kMaxPlayers] = 180;
  land({j});
  show(engine::LobbyManager::shared().row(41));
  EXPECT_FALSE(pane->mainLabel->isHidden());
  // The text is searched for a fragment rather than compared whole, so other details can change
  // without breaking this check.
  EXPECT_NE(pane->mainLabel->text().find(clean("LABEL.PLAYERS") + ": 3 / 180"), std::string::npos)
      << pane->mainLabel->text();
  EXPECT_NE(pane->mainLabel->text().find(clean("TEXT.BUYIN") + ": "), std::string::npos);
  j[r::kRegistered] = 5;
  // There is no call to show or updateView after this, so the step from 3 to 5 players can reach
  // the label only if the pane reacts to the store's update.
  delta({}, {j}, {});  // the room's live update, not a new selection
  EXPECT_NE(pane->mainLabel->text().find(clean("LABEL.PLAYERS") + ": 5 / 180"), std::string::npos)
      << pane->mainLabel->text();
}

TEST_F(LobbyPreviewTournamentViewTest, TheCountdownToTheStartRunsOnTheClock) {
  auto j = rowJson(41);
  // 125 seconds are 2 minutes and 5 seconds, shown as 0:02:05. After 65 seconds on the test clock
  // 60 are left, shown as 0:01:00.
  j[r::kSecondsToStart] = 125;
  land({j});
  show(engine::LobbyManager::shared().row(41));
  EXPECT_NE(pane->mainLabel->text().find("0:02:05"), std::string::npos) << pane->mainLabel->text();
  advance(65);
  // The row is not sent again; the redraw alone has to work out the time left from the clock.
  pane->updateView();  // the lobby's one-second tick
  EXPECT_NE(pane->mainLabel->text().find("0:01:00"), std::string::npos) << pane->mainLabel->text();
}

TEST_F(LobbyPreviewTournamentViewTest, OpenLobbyOpensTheTournamentAndClaimsNoStart) {
  // "Your tournament has started" belongs to the room's start, not to a press on Open lobby.
  engine::ObservableClass listener;
  int started = 0;
  // The listener is in place before the press, so a start announced during it would be counted.
  listener.addListener(engine::NotificationNames::goToTournament, [&](const engine::Notification&) { ++started; });
  show(tournament(TournamentStatus::registering));
  pane->openTableTapped();
  EXPECT_EQ(opened, std::vector<int64_t>{41});
  EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace app
