/*
 * Exercises tournament registration from the cost picker, through the confirmation popup, down to
 * the request recorded by the transport. The picker turns a fee and a share into option texts and
 * reports taps, the popup hands the chosen share to its onRegister callback, and
 * TournamentRegistration checks the session, the funds and the password before it sends.
 * Registration and session are shared objects, so state outlives a single call: the table-driven
 * test takes a new tournament id and resets the session for each case. Requests are counted after
 * runUntilIdle() has let queued work finish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Localisation.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "tournaments/RegistrationCostPickerView.h"
#include "tournaments/TourneyRegisterConfirmPopup.h"
#include "tournaments/tests/support/TournamentFixture.h"

namespace app {
namespace {

namespace p = engine::protocol;
using engine::RegistrationPercentCost;
using Outcome = TournamentRegistration::Outcome;

// The helpers read the picker through its rows' view models, in the order of radioViews, so index
// 0 is the first listed share and index 3 the last.
class TournamentRegistrationTest : public testing::TournamentFixture {
 protected:
  // Returns copies, so a result taken before a tap can still be compared with the rows afterwards.
  std::vector<std::string> rowTexts(const RegistrationCostPickerView& picker) {
    std::vector<std::string> texts;
    for (const auto& row : picker.radioViews) texts.push_back(row->viewModel()->text);
    return texts;
  }
  // Gives one mark per row. Comparing the whole vector checks that the expected row is on and also
  // that the other rows are off.
  std::vector<bool> rowMarks(const RegistrationCostPickerView& picker) {
    std::vector<bool> marks;
    for (const auto& row : picker.radioViews) marks.push_back(row->viewModel()->isOn);
    return marks;
  }
};

// optionText() is called without building a picker, so these cases pin the arithmetic and the
// formatting alone.
TEST_F(TournamentRegistrationTest, EachShareCostsItsPartOfTheFeeInTheTournamentsCurrency) {
  struct Case {
    const char* what;
    engine::Currency currency;
    int64_t entryFee;
    double houseFee;
    int64_t chips;
    RegistrationPercentCost share;
    std::string text;
  };
  // The third value is the divisor from stored units to displayed ones: with 100, a stored 1000
  // reads as 10 USD. The texts show the currency code and not the "$" symbol.
  const engine::Currency usd{1, "USD", 100, "$", 2};
  const engine::Currency play{2, "PLAY", 1, "", 0};
  // A divisor below one is not applied. Dividing 1050 by 0.5 would give 2,100, but the expected
  // text keeps 1,050, just as it does for the divisor of zero, where a division would have no
  // usable result.
  const engine::Currency half{3, "XTS", 0.5, "", 0};
  const engine::Currency none{4, "XTN", 0, "", 0};
  // The house fee is a fraction of the entry share, written after the plus sign. For three
  // quarters of 1000, 1000 x 75 / 100 is 750, shown as 7.50; a tenth of that is 75, shown as 0.75;
  // and 1500 chips become 1125. Whole amounts drop their decimals, so the full share reads 10 and
  // not 10.00.
  const Case cases[] = {
      // 1050 x 25 / 100 truncates to 262 before the division; one chip at 25 % is none.
      {"truncated quarter", usd, 1050, 0.1, 1, RegistrationPercentCost::quarter, "25% 2.62 USD+0.26 USD (0 Chips)"},
      {"full in cents", usd, 1000, 0.1, 1500, RegistrationPercentCost::full, "100% 10 USD+1 USD (1500 Chips)"},
      {"three quarters", usd, 1000, 0.1, 1500, RegistrationPercentCost::threeQuarters,
       "75% 7.50 USD+0.75 USD (1125 Chips)"},
      {"whole units", play, 500, 0, 3000, RegistrationPercentCost::half, "50% 250 PLAY+0 PLAY (1500 Chips)"},
      {"divisor below one", half, 1050, 0, 10, RegistrationPercentCost::full, "100% 1,050 XTS+0 XTS (10 Chips)"},
      {"divisor of zero", none, 1050, 0, 10, RegistrationPercentCost::full, "100% 1,050 XTN+0 XTN (10 Chips)"},
  };
  for (const auto& c : cases) {
    RegistrationCostPickerView::TournamentFee fee{c.currency, c.entryFee, c.houseFee, c.chips};
    EXPECT_EQ(RegistrationCostPickerView::optionText(fee, c.share), c.text) << c.what;
  }
}

// The callback fills heard, which is compared after two taps. It then holds two entries, so
// building the picker with its initial share does not count as a choice and is not reported.
TEST_F(TournamentRegistrationTest, PickerListsTheSmallestShareFirstAndStartsOnTheFullBuyIn) {
  std::vector<RegistrationPercentCost> heard;
  auto picker = ui::View::make<RegistrationCostPickerView>(RegistrationCostPickerView::ViewModel{
      {engine::Currency::withId(1), 1000, 0.1, 1500}, RegistrationPercentCost::full, [&](RegistrationPercentCost c) {
        heard.push_back(c);
      }});
  // Must stop the test on failure, because the lines below index rows 0 to 3 directly.
  ASSERT_EQ(picker->radioViews.size(), 4u);
  // rfind with position 0 returns 0 exactly when the text starts with the given prefix.
  EXPECT_EQ(rowTexts(*picker)[0].rfind("25% ", 0), 0u);
  EXPECT_EQ(rowTexts(*picker)[3].rfind("100% ", 0), 0u);
  EXPECT_EQ(rowMarks(*picker), (std::vector<bool>{false, false, false, true}));

  // Kept from before the tap to show that choosing a row moves the mark but leaves the option
  // texts alone.
  const auto texts = rowTexts(*picker);
  picker->radioViews[1]->tapped();  // 50 %
  EXPECT_EQ(rowMarks(*picker), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(rowTexts(*picker), texts);
  // The chosen row again tells the owner again.
  picker->radioViews[1]->tapped();
  EXPECT_EQ(heard,
            (std::vector<RegistrationPercentCost>{RegistrationPercentCost::half, RegistrationPercentCost::half}));
  EXPECT_EQ(picker->selectedCost, RegistrationPercentCost::half);
}

// The same steps run for a fixed and a variable buy-in. Without a picker there is nothing to
// choose, so the popup has to report the full share by itself.
TEST_F(TournamentRegistrationTest, PopupOffersTheShareOnlyWhereTheTournamentTakesAPartialBuyIn) {
  for (bool variable : {false, true}) {
    SCOPED_TRACE(variable);
    auto row = scheduledTournament();
    row.VariableBuyIn = variable;
    auto popup = ui::View::make<TourneyRegisterConfirmPopup>(row, window);
    std::vector<RegistrationPercentCost> sentShares;
    popup->onRegister = [&](RegistrationPercentCost c) { sentShares.push_back(c); };
    popup->show();
    advance(1);
    // Compares presence with the flag, so one line covers both turns: the picker must exist when
    // variable is true and be absent when it is false.
    EXPECT_EQ(find<RegistrationCostPickerView>(popup->containerView()) != nullptr, variable);
    EXPECT_EQ(popup->tourneyTitleLabel->text(), "Evening Deepstack");
    // costView() is used just in the variable turn, since the fixed one has no picker to tap.
    if (variable) popup->costView()->radioViews[0]->tapped();  // 25 %
    popup->registerTapped();
    advance(1);
    EXPECT_EQ(sentShares, (std::vector<RegistrationPercentCost>{variable ? RegistrationPercentCost::quarter
                                                                         : RegistrationPercentCost::full}));
    EXPECT_FALSE(popup->isShowing());
    // Reopened, it keeps the share the user chose.
    popup->show();
    advance(1);
    popup->registerTapped();
    // front() is the share of the first press and back() that of the press after reopening:
    // quarter again for the variable tournament, full again for the fixed one.
    EXPECT_EQ(sentShares.back(), sentShares.front());
    popup->removeFromSuperview();
  }
}

// A refusal has to come back in the result itself, with a readable message, and leave the
// transport empty. An accepted case must put exactly one request on it, with the share as a
// percentage.
TEST_F(TournamentRegistrationTest, FundsTicketsAndPasswordAreCheckedBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    foundation::Json balances;
    foundation::Json tickets;
    std::optional<int64_t> ticketId;
    bool passwordProtected;
    bool passwordAccepted;
    bool signedIn;
    RegistrationPercentCost share;
    const char* refusal;  // nullptr: sent
    int sharePercent;
  };
  using J = foundation::Json;
  const J ticket = J::array({J{{"id", 900}, {"count", 1}}});
  const J usedTicket = J::array({J{{"id", 900}, {"count", 0}}});
  // The first two cases fix the limit: a balance of 1100 passes and 1099 does not, so entry and
  // house fee are checked together. Half of that is 550, which is why 600 is enough for the half
  // share although it would not cover the full one. A usable ticket replaces the balance entirely,
  // while one with count 0 is refused with its own message.
  const Case cases[] = {
      {"balance covers it",
       J{{"USD", 1100}},
       J::array(),
       {},
       false,
       false,
       true,
       RegistrationPercentCost::full,
       nullptr,
       100},
      {"a cent short",
       J{{"USD", 1099}},
       J::array(),
       {},
       false,
       false,
       true,
       RegistrationPercentCost::full,
       "TEXT.TOURNAMENTNOFUNDS",
       0},
      {"the half is covered",
       J{{"USD", 600}},
       J::array(),
       {},
       false,
       false,
       true,
       RegistrationPercentCost::half,
       nullptr,
       50},
      {"money of another currency",
       J{{"PLAY", 100000}},
       J::array(),
       {},
       false,
       false,
       true,
       RegistrationPercentCost::full,
       "TEXT.TOURNAMENTNOFUNDS",
       0},
      {"the ticket pays", J::object(), ticket, 900, false, false, true, RegistrationPercentCost::full, nullptr, 100},
      {"a used ticket and no money", J::object(), usedTicket, 900, false, false, true, RegistrationPercentCost::full,
       "TEXT.TOURNAMENTNOTICKET", 0},
      {"no password yet",
       J{{"USD", 5000}},
       J::array(),
       {},
       true,
       false,
       true,
       RegistrationPercentCost::full,
       "TEXT.TOURNAMENTPASSWORDNEEDED",
       0},
      {"accepted password",
       J{{"USD", 5000}},
       J::array(),
       {},
       true,
       true,
       true,
       RegistrationPercentCost::full,
       nullptr,
       100},
      {"signed out",
       J{{"USD", 5000}},
       J::array(),
       {},
       false,
       false,
       false,
       RegistrationPercentCost::full,
       "TEXT.REGISTRATIONNEEDSLOGIN",
       0},
  };
  // Increased before use, so the cases run on 101, 102 and so on. No case answers its request, and
  // a second request for the same tournament would come back busy. Passwords are stored by
  // tournament id as well, so a new id keeps an accepted one out of later cases.
  int64_t id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    transport->sent.clear();
    // Drops the previous case's user and balances. The signed-out case depends on this, because it
    // simply skips signIn().
    engine::SessionManager::shared().resetForTesting();
    if (c.signedIn) signIn(c.balances, c.tickets);
    auto row = scheduledTournament(++id);
    row.ticketID = c.ticketId;
    row.isPasswordProtected = c.passwordProtected;
    if (c.passwordAccepted) {
      // setRealPasswordForTourney() is given no password, just the id, so the try has to be stored
      // before it is confirmed.
      engine::setPasswordTryForTourney(id, "secret");
      engine::setRealPasswordForTourney(id);
    }
    auto result = TournamentRegistration::shared().registerFor(row, c.share);
    runUntilIdle();
    if (c.refusal) {
      EXPECT_EQ(result.outcome, Outcome::refused);
      EXPECT_EQ(result.message, engine::clean(c.refusal));
      EXPECT_NE(result.message, c.refusal);  // a text for people, not the key
      EXPECT_TRUE(transport->sent.empty());
    } else {
      EXPECT_EQ(result.outcome, Outcome::sent);
      // Asserted and not just expected, because the next lines read element 0.
      ASSERT_EQ(sent(p::kTournamentRegister).size(), 1u);
      EXPECT_EQ(sent(p::kTournamentRegister)[0].payload["share"], c.sharePercent);
      EXPECT_EQ(sent(p::kTournamentRegister)[0].payload["tournamentId"], id);
    }
  }
}

// A request holds its tournament from sending until the answer or refusal arrives, and it blocks
// both actions, not just a repeat of the same one. The row's isRegistered flag is set against each
// action on purpose: the method called decides what is sent.
TEST_F(TournamentRegistrationTest, OneRequestAtATimeAndEachActionDoesWhatItSays) {
  auto& registration = TournamentRegistration::shared();
  auto row = scheduledTournament();
  // The row already says registered (another window, a late update): registering still registers.
  row.isRegistered = true;
  EXPECT_EQ(registration.registerFor(row, RegistrationPercentCost::full).outcome, Outcome::sent);
  EXPECT_EQ(registration.registerFor(row, RegistrationPercentCost::full).outcome, Outcome::busy);
  EXPECT_EQ(registration.unregisterFrom(row).outcome, Outcome::busy);
  runUntilIdle();
  ASSERT_EQ(sent(p::kTournamentRegister).size(), 1u);
  EXPECT_TRUE(sent(p::kTournamentUnregister).empty());
  // Another tournament is not held up.
  EXPECT_EQ(registration.registerFor(scheduledTournament(42), RegistrationPercentCost::full).outcome, Outcome::sent);

  // The answer for 41 releases that tournament. Without it, the unregistration below would be
  // busy.
  answer(
      sent(p::kTournamentRegister)[0],
      foundation::Json{{"tournamentId", 41}, {"registered", true}, {"share", 100}, {"charged", 1100}, {"chips", 1500}});
  EXPECT_FALSE(registration.isPending(41));
  // The row now says not registered: unregistering still unregisters.
  row.isRegistered = false;
  EXPECT_EQ(registration.unregisterFrom(row).outcome, Outcome::sent);
  runUntilIdle();
  ASSERT_EQ(sent(p::kTournamentUnregister).size(), 1u);
  // The two registrations are those of 41 and 42. A third would mean that the unregistration had
  // gone out as the wrong message.
  EXPECT_EQ(sent(p::kTournamentRegister).size(), 2u);

  // A refusal frees the tournament too, and says why.
  refuse(sent(p::kTournamentUnregister)[0], p::error::kRefused);
  EXPECT_FALSE(registration.isPending(41));
  // This refusal arrives after unregisterFrom() has already returned sent, so its reason reaches
  // the user as a popup and not through the result.
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups.back().text, engine::clean("TEXT.REGISTRATIONREFUSED"));
}

}  // namespace
}  // namespace app
