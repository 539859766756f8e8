// The lobby's tournament pane registers through the tournament screens' confirmation and checks.

#include <gtest/gtest.h>

#include "app/LobbyTournamentRegistration.h"
#include "lobby/LobbyPreviewTournamentView.h"
#include "platform/engine/Localisation.h"
#include "tournaments/TourneyRegisterConfirmPopup.h"
#include "tournaments/tests/support/TournamentFixture.h"

namespace app {
namespace {

namespace p = engine::protocol;

class LobbyTournamentRegistrationTest : public testing::TournamentFixture {
 protected:
  LobbyTournamentRegistrationTest() { installLobbyTournamentRegistration(); }
  // registrationFlow() returns a reference to a slot that outlives the fixture, so it is cleared
  // for whatever test runs next in this process.
  ~LobbyTournamentRegistrationTest() override { LobbyPreviewTournamentView::registrationFlow() = nullptr; }

  // The pane gets its own copy of t, so change the table before calling this. updateView() has to
  // follow the assignment to show it.
  std::shared_ptr<LobbyPreviewTournamentView> paneShowing(const engine::LobbyTable& t) {
    auto pane = place(ui::View::make<LobbyPreviewTournamentView>(), {0, 0, 330, 260});
    pane->tourney = std::make_shared<engine::LobbyTable>(t);
    pane->updateView();
    return pane;
  }
  // Searches the whole window because the popup lies over it, not inside the pane. Null when none
  // is up.
  std::shared_ptr<TourneyRegisterConfirmPopup> popup() {
    return find<TourneyRegisterConfirmPopup>(std::static_pointer_cast<ui::View>(window));
  }
};

TEST_F(LobbyTournamentRegistrationTest, RegisteringConfirmsFirstThenSendsTheChosenShareOnce) {
  auto pane = paneShowing(scheduledTournament());
  pane->registerToggleTapped();
  auto shown = popup();
  ASSERT_TRUE(shown);  // over the window, nothing sent yet
  EXPECT_TRUE(sent(p::kTournamentRegister).empty());
  shown->registerTapped();
  runUntilIdle();
  ASSERT_EQ(sent(p::kTournamentRegister).size(), 1u);
  // A second press while the first is under way sends nothing more.
  pane->registerToggleTapped();
  // A popup or none, either is accepted here; what counts is that the total stays at one.
  if (auto again = popup()) again->registerTapped();
  EXPECT_EQ(sent(p::kTournamentRegister).size(), 1u);
}

TEST_F(LobbyTournamentRegistrationTest, WithoutFundsTheReasonStaysOnThePopupAndNothingIsSent) {
  // Leaves the player 50 USD, too little for this tournament, before the pane is tapped.
  signIn(foundation::Json{{"USD", 50}});
  auto pane = paneShowing(scheduledTournament());
  pane->registerToggleTapped();
  auto shown = popup();
  ASSERT_TRUE(shown);
  shown->registerTapped();
  EXPECT_TRUE(sent(p::kTournamentRegister).empty());
  // No wait is needed: the reason is on the popup as soon as registerTapped() returns.
  EXPECT_EQ(shown->errorLabel->text(), engine::clean("TEXT.TOURNAMENTNOFUNDS"));
  EXPECT_TRUE(shown->isShowing());
  // Opening the confirmation gave the player no ticket to register with.
  EXPECT_TRUE(engine::SessionManager::shared().tickets().empty());
}

TEST_F(LobbyTournamentRegistrationTest, ARegisteredUserUnregistersWithoutAConfirmation) {
  auto t = scheduledTournament();
  t.isRegistered = true;
  auto pane = paneShowing(t);
  pane->registerToggleTapped();
  EXPECT_FALSE(popup());
  // The request leaves within the tap itself, so nothing has to be run first.
  ASSERT_EQ(sent(p::kTournamentUnregister).size(), 1u);
  EXPECT_TRUE(sent(p::kTournamentRegister).empty());
}

}  // namespace
}  // namespace app
