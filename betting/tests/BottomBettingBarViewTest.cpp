#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "betting/BottomBettingBarView.h"
#include "betting/TableBettingControls.h"
#include "platform/ui/Animation.h"
#include "betting/tests/support/BettingTable.h"
#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/table/BetAmountEntryValidator.h"
#include "platform/engine/table/TableTypes.h"

namespace betting {
namespace {

using engine::BidType;

class BottomBettingBarViewTest : public testing::BettingTableTest {
 protected:
  std::shared_ptr<BottomBettingBarView> showBar(const engine::TurnBetting& b = betting()) {
    startUserTurn(b);
    bar->refresh();
    advance(1);
    window->layoutIfNeeded();
    return bar;
  }
  static bool visible(const ui::View& v) { return v.alpha() > 0 && !v.isHidden(); }
  std::vector<std::string> visibleButtons() {
    std::vector<std::string> out;
    for (const auto& b : {bar->foldButton, bar->callButton, bar->betButton, bar->minButton, bar->betButtonA,
                          bar->betButtonB, bar->betButtonC})
      if (visible(*b)) out.push_back(b->accessibilityIdentifier());
    if (visible(*bar->slider)) out.push_back("bet.slider");
    if (visible(*bar->betInputView)) out.push_back("bet.amount");
    return out;
  }
  static std::string title(const viewlayer::BetButton& b) { return b.title(ui::ControlState::normal).value_or(""); }

  std::shared_ptr<engine::BetManager> manager = std::make_shared<engine::BetManager>(provider);
  std::shared_ptr<BottomBettingBarView> bar =
      place(ui::View::make<BottomBettingBarView>(provider, manager), ui::Rect{0, 400, 420, 150});
};

TEST_F(BottomBettingBarViewTest, FadesInOnTheUsersTurnAndOutOtherwiseListeningOnlyWhileActive) {
  EXPECT_EQ(bar->alpha(), 0);
  showBar();
  EXPECT_TRUE(bar->active);
  EXPECT_EQ(bar->alpha(), 1);
  bar->refresh();
  EXPECT_EQ(engine::ObservableClass::listenerCount(engine::NotificationNames::betValueChanged), 1)
      << "a second refresh registers nothing twice";

  startTurn(kOtherId, betting());
  bar->refresh();
  advance(BottomBettingBarView::kFadeSeconds / 2);
  EXPECT_GT(ui::presentedAlpha(*bar), 0);
  EXPECT_LT(ui::presentedAlpha(*bar), 1);
  advance(BottomBettingBarView::kFadeSeconds);
  EXPECT_EQ(ui::presentedAlpha(*bar), 0);
  EXPECT_FALSE(bar->hasListener());
  EXPECT_EQ(engine::ObservableClass::listenerCount(engine::NotificationNames::betValueChanged), 0);
  // A replay table, and a table without a turn, are no turn of the user's either.
  showBar();
  table->isReplay = true;
  bar->refresh();
  EXPECT_FALSE(bar->active);
  table->isReplay = false;
  showBar();
  table->setCurrentTurn(nullptr);
  bar->refresh();
  EXPECT_FALSE(bar->active);
}

TEST_F(BottomBettingBarViewTest, TheTurnDecidesWhichControlsShow) {
  struct Case {
    const char* name;
    int64_t callAmount, stack, minTotal, maxTotal;
    std::vector<std::string> shown;
    std::string callTitle, betTitle;
  };
  const std::string allIn = engine::clean("BUTTON.ALLIN");
  const std::vector<Case> cases = {
      {"calling is all in", 1000, 1000, 0, 0, {"bet.fold", "bet.call"}, allIn, ""},
      {"no raise open", 40, 1000, 0, 0, {"bet.fold", "bet.call"}, "", ""},
      {"only a short all-in raise", 280, 380, 400, 400, {"bet.fold", "bet.call", "bet.bet"}, "", allIn},
      {"a full raise",
       40,
       1000,
       100,
       1020,
       {"bet.fold", "bet.call", "bet.bet", "bet.min", "bet.presetA", "bet.presetB", "bet.presetC", "bet.slider",
        "bet.amount"},
       "",
       ""},
  };
  for (const auto& c : cases) {
    auto b = betting();
    b.callAmount = c.callAmount;
    b.betToMatch = b.roundBet + c.callAmount;
    b.raiseSize = 200;
    b.stack = c.stack;
    b.minTotal = c.minTotal;
    b.maxTotal = c.maxTotal;
    showBar(b);
    auto shown = visibleButtons();
    // Off presets are dimmed, still there.
    EXPECT_EQ(shown, c.shown) << c.name;
    if (!c.callTitle.empty()) {
      EXPECT_EQ(title(*bar->callButton), c.callTitle) << c.name;
    }
    if (!c.betTitle.empty()) {
      EXPECT_EQ(title(*bar->betButton), c.betTitle) << c.name;
    }
  }
}

TEST_F(BottomBettingBarViewTest, BetOrRaiseWithTheAmountOnASecondLine) {
  auto b = betting();
  showBar(b);
  EXPECT_EQ(title(*bar->betButton), engine::clean("BUTTON.RAISE") + "\n" + manager->betAmountText());
  b.callAmount = 0;
  b.betToMatch = b.roundBet;
  showBar(b);
  EXPECT_EQ(title(*bar->betButton).substr(0, engine::clean("BUTTON.BET").size()), engine::clean("BUTTON.BET"));
}

TEST_F(BottomBettingBarViewTest, PresetTitlesAndWhatTheyCall) {
  struct Case {
    const char* name;
    int limit;
    int street;
    int64_t maxTotal, potBet, stack, roundBet;
    std::string a, b, c;
    int64_t afterB;  // the amount after pressing B
  };
  const std::string pot = engine::clean("BUTTON.POT"), allIn = engine::clean("BUTTON.ALLIN"),
                    max = engine::clean("BUTTON.MAX");
  const std::vector<Case> cases = {
      {"no limit pre-flop", 1, 0, 1020, 190, 1000, 20, "2BB", "3BB", allIn, 100},
      {"no limit post-flop: B is the pot", 1, 1, 1020, 190, 1000, 20, "1/2", pot, allIn, 190},
      {"pot limit post-flop, short of the pot", 2, 1, 500, 400, 150, 100, "1/2", "3/4", allIn, 127},
      {"pot limit post-flop, covering it", 2, 1, 500, 400, 900, 100, "1/2", "3/4", pot, 127},
      {"pot limit post-flop, capped below it", 2, 1, 300, 400, 900, 100, "1/2", "3/4", max, 127},
  };
  for (const auto& c : cases) {
    table->summary.limit = c.limit;
    auto bt = betting();
    bt.street = c.street;
    bt.maxTotal = c.maxTotal;
    bt.potBet = c.potBet;
    bt.stack = c.stack;
    bt.roundBet = c.roundBet;
    showBar(bt);
    EXPECT_EQ(title(*bar->betButtonA), c.a) << c.name;
    EXPECT_EQ(title(*bar->betButtonB), c.b) << c.name;
    EXPECT_EQ(title(*bar->betButtonC), c.c) << c.name;
    if (bar->betButtonB->isEnabled()) {
      EXPECT_TRUE(gen->click(*bar->betButtonB)) << c.name;
      EXPECT_EQ(manager->amount(), c.afterB) << c.name;
    }
    gen->click(*bar->betButtonC);
    EXPECT_EQ(manager->amount(), c.maxTotal) << c.name << ": C sets the maximum whatever its title";
  }
}

TEST_F(BottomBettingBarViewTest, FixedLimitShowsTheActionsOnlyAndTheStudDoubleBetBringsBackC) {
  table->isFixedLimit = true;
  auto b = betting();
  b.minTotal = b.maxTotal = 100;
  showBar(b);
  EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"bet.fold", "bet.call", "bet.bet"}));

  table->summary.variant = engine::serverNumber(engine::Variant2::stud);
  b.doubleBet = 140;
  b.street = 1;
  showBar(b);
  EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"bet.fold", "bet.call", "bet.bet", "bet.presetC"}));
  EXPECT_EQ(title(*bar->betButtonC), engine::clean("BUTTON.BET") + "\n" + manager->doubleBetText());
  ASSERT_TRUE(gen->click(*bar->betButtonC));
  ASSERT_TRUE(gen->click(*bar->betButton));
  EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::raise), 140)});
}

// Stud's bring-in turn: the bring-in and the completion are the two choices, nothing else shows,
// and each button sends its own; the next turn brings the fold back.
TEST_F(BottomBettingBarViewTest, TheStudBringInTurnOffersBringingInOrCompleting) {
  table->isFixedLimit = true;
  table->summary.variant = engine::serverNumber(engine::Variant2::stud);
  auto b = betting();
  b.betToMatch = 0;
  b.callAmount = 0;
  b.roundBet = 0;
  b.minTotal = b.maxTotal = 100;
  b.raises = false;
  b.bringIn = 25;
  struct Case {
    const char* name;
    std::shared_ptr<viewlayer::BetButton> BottomBettingBarView::*button;
    std::string sent;
  };
  const std::vector<Case> cases = {
      {"bring in", &BottomBettingBarView::callButton, action(static_cast<int>(BidType::bringIn), 25)},
      {"complete", &BottomBettingBarView::betButton, action(static_cast<int>(BidType::bet), 100)},
  };
  for (const auto& c : cases) {
    startTurn(kOtherId, betting());  // the user's next turn is a new one
    showBar(b);
    takeSent();
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"bet.call", "bet.bet"})) << c.name;
    EXPECT_EQ(title(*bar->callButton), manager->bringInText()) << c.name;
    EXPECT_EQ(title(*bar->betButton), manager->completeText()) << c.name;
    EXPECT_EQ(manager->bringInText(),
              engine::clean("BUTTON.BRINGIN") + "\n" +
                  engine::ChipMoneyDisplayer::showMoney(25, table->currency, table->chipDisplayType()))
        << c.name;
    EXPECT_EQ(manager->completeText(),
              engine::clean("BUTTON.COMPLETE") + "\n" +
                  engine::ChipMoneyDisplayer::showMoney(100, table->currency, table->chipDisplayType()))
        << c.name;
    ASSERT_TRUE(gen->click(*(bar.get()->*c.button))) << c.name;
    EXPECT_EQ(takeSent(), std::vector<std::string>{c.sent}) << c.name;
  }
  b.bringIn = 0;
  b.betToMatch = b.callAmount = 25;
  b.raises = true;
  startTurn(kOtherId, betting());
  showBar(b);
  EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"bet.fold", "bet.call", "bet.bet"}));
  EXPECT_EQ(title(*bar->callButton), manager->callText());
}

// At the narrowest the table lays the bar out, every action button shows its title line and
// its amount line whole, in the real fonts: a long title shrinks instead of wrapping (no
// "Com-plete"), and a long amount is not cut off.
TEST_F(BottomBettingBarViewTest, TwoLineTitlesFitTheirButtonsAtTheNarrowestBar) {
  struct Restore {
    ~Restore() { engine::Localisation::shared().setLanguage("en"); }
  } restore;
  bar->setFrame({0, 400, BottomBettingBar::kMinimumWidth, BottomBettingBar::kHeight});
  table->isFixedLimit = true;
  table->summary.variant = engine::serverNumber(engine::Variant2::stud);
  struct Turn {
    const char* name;
    int64_t bringIn, complete;     // a bring-in turn when bringIn > 0
    int64_t toCall, raiseTo, max;  // otherwise a call and a raise
  };
  const Turn turns[] = {
      {"bring-in, small amounts", 25, 100, 0, 0, 0},
      {"bring-in, long amounts", 12345675, 98765432, 0, 0, 0},
      {"call and raise, long amounts", 0, 0, 12345675, 98765432, 98765432},
  };
  for (const char* language : {"en", "de"}) {
    engine::Localisation::shared().setLanguage(language);
    for (const auto& t : turns) {
      SCOPED_TRACE(std::string(language) + ", " + t.name);
      auto b = betting();
      b.stack = 200000000;
      if (t.bringIn > 0) {
        b.betToMatch = b.callAmount = b.roundBet = 0;
        b.raises = false;
        b.bringIn = t.bringIn;
        b.minTotal = b.maxTotal = t.complete;
      } else {
        b.roundBet = 0;
        b.betToMatch = b.callAmount = t.toCall;
        b.minTotal = t.raiseTo;
        b.maxTotal = t.max;
      }
      startTurn(kOtherId, betting());  // the user's next turn is a new one
      showBar(b);
      for (const auto& button : {bar->callButton, bar->betButton}) {
        SCOPED_TRACE(button->accessibilityIdentifier());
        const auto& label = *button->titleLabel();
        const std::string text = title(*button);
        ASSERT_NE(text.find('\n'), std::string::npos) << text;
        EXPECT_EQ(label.text(), text);
        const ui::Rect frame = label.frame();
        EXPECT_GE(frame.minX(), 0) << text;
        EXPECT_LE(frame.maxX(), button->bounds().width()) << text;
        auto layout = label.currentLayout();
        EXPECT_EQ(layout->lineCount(), 2) << text;
        EXPECT_FALSE(layout->isTruncated()) << text;
        EXPECT_LE(layout->size().width, frame.width()) << text;
        EXPECT_LE(layout->size().height, frame.height() + 0.5) << text;
      }
    }
  }
}

// Once the user acted, the bar stays away while the room replaces that turn (the time bank, the
// table's picture sent again: the same betting picture), and comes back for the user's next
// turn even when no other player's turn came between (heads-up, the next street).
TEST_F(BottomBettingBarViewTest, ANewTurnRightAfterAnActedOneBringsTheBarBack) {
  auto acted = betting();
  acted.callAmount = 0;
  acted.betToMatch = acted.roundBet;
  struct Case {
    const char* name;
    bool timeBank;
    int street;  // of the turn that comes next
    bool shown;
  };
  const Case cases[] = {
      {"the time bank takes over the acted turn", true, 0, false},
      {"the table's picture sent again", false, 0, false},
      {"the user's turn on the next street", false, 1, true},
      {"the next street's turn running into the time bank", true, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startTurn(kOtherId, betting());
    showBar(acted);
    ASSERT_TRUE(gen->click(*bar->callButton));
    EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::check), 0)});
    auto next = acted;
    next.street = c.street;
    auto turn = std::make_shared<engine::PlayerTurnChange>(kTableId, kUserId, 15, 15, c.timeBank);
    turn->setBetting(next);
    table->setCurrentTurn(turn);
    bar->refresh();
    EXPECT_EQ(bar->active, c.shown);
    EXPECT_EQ(table->turnControlsHidden(), !c.shown);
    gen->click(*bar->callButton);
    EXPECT_EQ(takeSent().size(), c.shown ? 1u : 0u) << "one action a turn";
  }
}

TEST_F(BottomBettingBarViewTest, RefusedTypedAmountsSayWhyAndSendNothing) {
  showBar();
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"50", engine::BetAmountEntryValidator::kBelowMinimum},  {"5000", engine::BetAmountEntryValidator::kAboveMaximum},
      {"abc", engine::BetAmountEntryValidator::kNotANumber},   {"-300", engine::BetAmountEntryValidator::kSigned},
      {"300.5", engine::BetAmountEntryValidator::kWholeChips},
  };
  for (const auto& [text, reason] : bad) {
    bar->betInputView->setText(text);
    bar->textChanged();
    EXPECT_FALSE(bar->validTextAmount) << text;
    EXPECT_FALSE(bar->betButton->isEnabled()) << text;
    EXPECT_FALSE(bar->entryMessage->isHidden()) << text;
    EXPECT_EQ(bar->entryMessage->text().substr(0, engine::clean(reason).size()), engine::clean(reason)) << text;
    EXPECT_EQ(bar->betInputView->text(), text) << "the field keeps what was typed";
    gen->click(*bar->betButton);
    EXPECT_TRUE(takeSent().empty()) << text;
  }
  // A later change from the engine makes the field good again.
  gen->click(*bar->minButton);
  EXPECT_TRUE(bar->validTextAmount);
  EXPECT_TRUE(bar->betButton->isEnabled());
  EXPECT_TRUE(bar->entryMessage->isHidden());
  EXPECT_EQ(bar->betInputView->text(), "100");

  // A good amount keeps the typed text and is what BET sends.
  bar->betInputView->setText("340");
  bar->textChanged();
  EXPECT_TRUE(bar->validTextAmount);
  EXPECT_EQ(bar->betInputView->text(), "340");
  gen->click(*bar->betButton);
  EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::raise), 340)});
}

TEST_F(BottomBettingBarViewTest, TheSliderGoesToTheEngineTwiceAndItsResetSendsNothing) {
  showBar();
  engine::ObservableClass listener;
  std::vector<bool> editingDuringPost;
  listener.addListener(engine::NotificationNames::betValueChanged,
                       [&](const engine::Notification&) { editingDuringPost.push_back(bar->editingSlider); });
  bar->refresh();
  EXPECT_TRUE(editingDuringPost.empty()) << "the slider reset sends nothing";
  bar->slider->setValue(50);
  bar->sliderValueChanged();
  EXPECT_EQ(editingDuringPost, (std::vector<bool>{true, false}));
  EXPECT_EQ(manager->amount(), 560);
  EXPECT_DOUBLE_EQ(bar->slider->value(), manager->sliderPercent());
  EXPECT_EQ(bar->betInputView->text(), "560");
}

TEST_F(BottomBettingBarViewTest, PressesAfterTheTurnOrTheTableAreGoneSendNothing) {
  showBar();
  ASSERT_TRUE(gen->click(*bar->callButton));
  gen->click(*bar->callButton);
  gen->click(*bar->foldButton);
  EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::call), 0)});

  showBar();
  startTurn(kOtherId, betting());  // the turn passed before the bar heard of it
  gen->click(*bar->foldButton);
  EXPECT_TRUE(takeSent().empty());

  showBar();
  engine::TableManager::shared().clear();
  bar->foldTapped();
  bar->betTapped();
  bar->minTapped();
  bar->textChanged();
  bar->handleBetValueChangeNotification();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(BottomBettingBarViewTest, FoldingWhenCheckingIsFreeAsksFirstWhileTheWarningIsOn) {
  engine::TurnBetting free = betting();
  free.callAmount = 0;
  free.betToMatch = 20;
  auto prefs = engine::TablePreferences::standard();
  const bool before = prefs.warnWhenFolding();
  struct Case {
    const char* name;
    bool warn;
    int64_t toCall;
    bool asks;
  } cases[] = {
      {"warning on, check free", true, 0, true},
      {"warning on, a call to make", true, 40, false},
      {"warning off, check free", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.setWarnWhenFolding(c.warn);
    engine::TurnBetting b = c.toCall == 0 ? free : betting();
    startTurn(kOtherId, betting());  // a turn of the user's own again, not the one folded
    showBar(b);
    takeSent();
    gen->click(*bar->foldButton);
    if (!c.asks) {
      EXPECT_FALSE(bar->foldWarning());
      EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::fold), 0)});
      continue;
    }
    auto alert = bar->foldWarning();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), engine::clean("LABEL.WANTTOFOLD"));
    EXPECT_TRUE(takeSent().empty()) << "nothing sent before the answer";
    bar->foldTapped();
    EXPECT_EQ(bar->foldWarning(), alert) << "one question at a time";
    EXPECT_TRUE(takeSent().empty());
    // Cancel sends nothing; asked again, the fold goes out.
    ASSERT_EQ(alert->buttons().size(), 2u);
    alert->buttons()[0]->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_FALSE(bar->foldWarning());
    gen->click(*bar->foldButton);
    ASSERT_TRUE(bar->foldWarning());
    bar->foldWarning()->buttons()[1]->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::fold), 0)});
  }
  prefs.setWarnWhenFolding(before);
}

}  // namespace
}  // namespace betting
