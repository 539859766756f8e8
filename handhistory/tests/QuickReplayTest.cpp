// The quick hand replay: the choice screen's actions and refusals, the session and hand lists
// against a repository of the test's own, and the coordinator's sheet from the first screen to
// the replay request.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "handhistory/HandHistoryCoordinator.h"
#include "handhistory/HandListViewV2.h"
#include "handhistory/HandReplayRootView.h"
#include "handhistory/SessionListView.h"
#include "platform/declarative/HostingView.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace handhistory {
namespace {

using engine::HandHistoryFilterType;
using engine::HandHistorySessionViewType;
using Repository = engine::HandHistoryRepository;
using Kind = ViewAction::Kind;

// Records each request and holds its completion until the test answers.
class FakeRepository : public Repository {
 public:
  // The arguments of one getSessions call, kept so tests can check which of the dates and the
  // limit were left out.
  struct SessionsCall {
    HandHistorySessionViewType type;
    std::optional<foundation::Date> from, to;
    std::optional<int> offset, limit;
  };
  std::vector<SessionsCall> sessionCalls;
  std::vector<HandSessionRequestType> handCalls;
  std::function<void(Sessions)> pendingSessions;
  std::function<void(Hands)> pendingHands;

  void getSessions(HandHistorySessionViewType type, std::optional<foundation::Date> from,
                   std::optional<foundation::Date> to, std::optional<int> offset, std::optional<int> limit,
                   std::function<void(Sessions)> completion) override {
    sessionCalls.push_back({type, from, to, offset, limit});
    // There is one slot, so a second request made before an answer replaces the first completion,
    // while sessionCalls still lists both.
    pendingSessions = std::move(completion);
  }
  void getSessionHands(HandSessionRequestType request, std::function<void(Hands)> completion) override {
    handCalls.push_back(request);
    pendingHands = std::move(completion);
  }
  // Answers the last request once, as the socket does: the completion is dropped after it.
  void answerSessions(Sessions s) { std::exchange(pendingSessions, nullptr)(std::move(s)); }
  // The slot is emptied before the completion runs, so a request made from inside it keeps its own
  // completion. Answering with nothing pending throws std::bad_function_call.
  void answerHands(Hands h) { std::exchange(pendingHands, nullptr)(std::move(h)); }
  // What the socket does with requests still open when it gives up on them. A screen's pending
  // completion holds the screen, and the screen holds this repository.
  void dropPending() {
    pendingSessions = nullptr;
    pendingHands = nullptr;
  }
};

// Fixes the clock and the currency table for each test, records what the first screen sends, and
// can host a body in a window for tests that look for texts and tap them.
class QuickReplayTest : public runloop::testing::VirtualTimeTest {
 protected:
  QuickReplayTest() {
    // The fixed moment is 9 October 2025, 08:53:20 UTC, so "today" in the date tests does not
    // depend on when they run.
    HandReplayRootView::now = [] { return foundation::Date::fromSeconds(1'760'000'000); };
    engine::Currency::clearRegisteredForTesting();
    // The one known currency divides stored amounts by 100: a small blind of 50 reads as $0.5. Any
    // other id is unregistered, which the hand list test uses.
    engine::Currency::registerCurrency(engine::Currency{1, "USD", 100, "$", 2});
  }
  // The clock and the currency table are static, so they are put back here to keep later tests
  // unaffected.
  ~QuickReplayTest() override {
    HandReplayRootView::now = [] { return foundation::Date::now(); };
    engine::Currency::clearRegisteredForTesting();
  }

  // The closure points into the fixture, so the view must not send actions after the test has
  // ended.
  std::shared_ptr<HandReplayRootView> root() {
    return HandReplayRootView::make([this](const ViewAction& a) { actions.push_back(a); });
  }
  // Shows a body in a window and lays it out.
  void show(declarative::HostingView::Body body) {
    // A second call replaces the window, host and generator, so later searches see just the new
    // body.
    window = ui::View::make<ui::Window>(ui::Size{420, 800});
    host = declarative::HostingView::make(std::move(body));
    window->addSubview(host);
    host->setFrame({0, 0, 420, 800});
    window->makeKeyAndVisible();
    settle();
    gen = std::make_unique<ui::testing::EventGenerator>(*window);
  }
  // Pending work runs first so that layout sees the new state; the second run handles whatever the
  // layout itself queued.
  void settle() {
    runUntilIdle();
    window->layoutPass();
    runUntilIdle();
  }

  std::vector<ViewAction> actions;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<declarative::HostingView> host;
  std::unique_ptr<ui::testing::EventGenerator> gen;
};

// A session that ended 500 units up, which is $5 in the registered currency, with blinds of
// $0.5/$1. Tests change single fields from here.
Repository::SessionResponseDTO::Session session(int64_t id, std::string table) {
  Repository::SessionResponseDTO::Session s;
  s.id = id;
  s.tableName = std::move(table);
  s.startTime = "2025-10-09 08:30:00";
  s.handCount = 12;
  s.startAmount = 1000;
  s.endAmount = 1500;
  s.variant = 1;
  s.limit = 1;
  s.smallBlind = 50;
  s.currencyId = 1;
  return s;
}

TEST_F(QuickReplayTest, HandIdsAreReadStrictlyAndABadOneIsToldNotSent) {
  struct Case {
    const char* text;
    std::optional<int64_t> sent;
    bool told;
  };
  // "+-3" fails because one sign at most is accepted, and the last text because its twenty digits
  // do not fit in 64 bits. An empty field is neither sent nor told.
  for (Case c :
       {Case{"12345", 12345, false}, Case{"+7", 7, false}, Case{"-5", -5, false}, Case{"", {}, false},
        Case{"12a", {}, true}, Case{" 12", {}, true}, Case{"+-3", {}, true}, Case{"99999999999999999999", {}, true}}) {
    actions.clear();
    // A new view for each case, so an error left by one cannot count for the next.
    auto r = root();
    r->handId.set(c.text);
    r->playTapped();
    if (c.sent) {
      ASSERT_EQ(actions.size(), 1u) << c.text;
      // Equality covers every field, so this also checks that games is left at its default.
      EXPECT_EQ(actions[0], (ViewAction{Kind::handId, {}, *c.sent})) << c.text;
    } else {
      EXPECT_TRUE(actions.empty()) << c.text;
    }
    EXPECT_EQ(r->handIdError.get().has_value(), c.told) << c.text;
    EXPECT_EQ(r->handId.get(), c.text) << "the field keeps what was typed";
  }
}

TEST_F(QuickReplayTest, TheSessionChoicesBecomeTheShowGamesAction) {
  auto r = root();
  // Pressed with no choice made, so this pins the defaults: ring games and the last 5 sessions.
  r->showGamesTapped();
  EXPECT_EQ(actions.back().games,
            (ShowGames{HandHistorySessionViewType::ring, HandHistoryFilterType::lastSessions(5)}));
  EXPECT_EQ(r->countText(r->sessions.get(), true), "Last 5 sessions");

  r->selectSessionType(HandHistorySessionViewType::tournament);
  r->chooseSessionCount(20);
  // The noun follows the session type: "sessions" for ring games, "tournaments" here.
  EXPECT_EQ(r->countText(r->sessions.get(), true), "Last 20 tournaments");
  r->showGamesTapped();
  EXPECT_EQ(actions.back().games,
            (ShowGames{HandHistorySessionViewType::tournament, HandHistoryFilterType::lastSessions(20)}));

  // A count chosen while the dates are on waits for the count row.
  r->selectDateRange();
  r->chooseSessionCount(50);
  EXPECT_EQ(r->filterType.get().kind, HandHistoryFilterType::Kind::dateRange);
  // Going back builds the filter from the stored count, so 50 comes out here and not the 20 that
  // was sent before.
  r->selectLastSessions();
  EXPECT_EQ(r->filterType.get(), HandHistoryFilterType::lastSessions(50));

  r->last10HandsTapped();
  EXPECT_EQ(actions.back().kind, Kind::last10Hands);
  r->closeTapped();
  EXPECT_EQ(actions.back().kind, Kind::close);
}

TEST_F(QuickReplayTest, DateRangesCoverWholeDaysAndAReversedOneIsRefused) {
  auto r = root();
  r->selectDateRange();
  r->showGamesTapped();
  ASSERT_EQ(actions.size(), 1u);
  auto today = actions[0].games.filter;
  ASSERT_EQ(today.kind, HandHistoryFilterType::Kind::dateRange);
  // Untouched pickers: today, from its first second to its last.
  EXPECT_NEAR(today.to.timeIntervalSince(today.from), 86399, 3600);
  // The fixed clock must lie inside the range; together with the length check this pins the range
  // to the current day.
  EXPECT_LE(today.from, HandReplayRootView::now());
  EXPECT_GE(today.to, HandReplayRootView::now());

  r->stepStartDay(-3);
  r->showGamesTapped();
  ASSERT_EQ(actions.size(), 2u);
  // Three days are 259200 seconds. The hour of slack allows for a clock change in the local time
  // zone, where days can last 23 or 25 hours.
  EXPECT_NEAR(actions[1].games.filter.from.timeIntervalSince(today.from), -3 * 86400, 3600);
  // Moving the start leaves the end exactly where it was.
  EXPECT_EQ(actions[1].games.filter.to, today.to);

  // The start after the end: said on the screen, nothing sent.
  r->stepStartDay(5);
  // The steps add up: -3 and then +5 put the start two days after today, while the end is still
  // today.
  r->showGamesTapped();
  // Still the two earlier actions; the refused press added none.
  EXPECT_EQ(actions.size(), 2u);
  ASSERT_TRUE(r->rangeError.get());
  EXPECT_EQ(*r->rangeError.get(), engine::clean("TEXT.HISTORY_RANGE_REVERSED"));
  // Back to the count: the refusal goes.
  r->selectLastSessions();
  EXPECT_FALSE(r->rangeError.get());
}

TEST_F(QuickReplayTest, TheScreenShowsItsChoicesAndTakesTaps) {
  auto r = root();
  // The closure owns the view, so it lives as long as the hosting view keeps the body.
  show([r] { return r->body(); });
  EXPECT_TRUE(gen->findByText("Quick Hand Replay"));
  EXPECT_TRUE(gen->findByText("Last 5 sessions"));
  // The date pickers are absent while the count filter is on; they appear after "Custom date" is
  // tapped below.
  EXPECT_FALSE(gen->findByText("Start"));
  ASSERT_TRUE(gen->tapByText("Tournament"));
  settle();
  EXPECT_TRUE(gen->findByText("Last 5 tournaments"));
  ASSERT_TRUE(gen->tapByText("Custom date"));
  settle();
  EXPECT_TRUE(gen->findByText("Start"));
  ASSERT_TRUE(gen->tapByText("Show games"));
  // The action is there right after the tap, with no settling in between, and carries both choices
  // made by the earlier taps.
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].games.type, HandHistorySessionViewType::tournament);
  EXPECT_EQ(actions[0].games.filter.kind, HandHistoryFilterType::Kind::dateRange);
}

TEST_F(QuickReplayTest, TheSessionListAsksOnceAndShowsWhatComes) {
  auto repo = std::make_shared<FakeRepository>();
  std::vector<std::pair<std::string, int64_t>> opened;
  auto list = SessionListView::make(ShowGames{HandHistorySessionViewType::ring, HandHistoryFilterType::lastSessions(5)},
                                    repo, [&](const std::string& n, int64_t id) { opened.emplace_back(n, id); });
  show([list] { return list->body(); });
  // Showing the body is enough to send the request, because the load hangs on the appearance
  // action.
  ASSERT_EQ(repo->sessionCalls.size(), 1u);
  EXPECT_FALSE(repo->sessionCalls[0].from);
  // The offset is sent as an explicit 0, not left out.
  EXPECT_EQ(repo->sessionCalls[0].offset, 0);
  EXPECT_EQ(repo->sessionCalls[0].limit, 5);
  // The fake has not answered yet, so the screen stays in its loading state until answerSessions
  // is called.
  EXPECT_TRUE(gen->findByText("Loading sessions..."));

  repo->answerSessions(std::vector{session(42, "Table 7"), session(41, "Table 3")});
  settle();
  EXPECT_TRUE(gen->findByText("Hand Sessions"));
  // The second card is tapped, so the callback must get that row's own session, not simply the
  // first.
  ASSERT_TRUE(gen->tapByText("Table: Table 3"));
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, int64_t>>{{"Table 3", 41}}));
  list->appeared();  // shown again: no second request
  EXPECT_EQ(repo->sessionCalls.size(), 1u);

  // A date range goes out with both dates and no limit; a failure shows only its text.
  auto from = foundation::Date::fromSeconds(1000), to = foundation::Date::fromSeconds(2000);
  // The empty callback is fine here, as this list is never tapped. The same repository is used, so
  // its call is the second one recorded.
  auto dated = SessionListView::make(
      ShowGames{HandHistorySessionViewType::tournament, HandHistoryFilterType::dateRange(from, to)}, repo, {});
  show([dated] { return dated->body(); });
  ASSERT_EQ(repo->sessionCalls.size(), 2u);
  EXPECT_EQ(repo->sessionCalls[1].type, HandHistorySessionViewType::tournament);
  EXPECT_EQ(repo->sessionCalls[1].from, from);
  EXPECT_EQ(repo->sessionCalls[1].to, to);
  EXPECT_FALSE(repo->sessionCalls[1].limit);
  // The other alternative of the result: the completion stores its text and the list is not built.
  repo->answerSessions(Repository::Error{"the room is closed"});
  settle();
  EXPECT_TRUE(gen->findByText("Error: the room is closed"));
  // The heading belongs to the list branch of the body, so its absence shows that the error took
  // the list's place.
  EXPECT_FALSE(gen->findByText("Hand Sessions"));
}

TEST_F(QuickReplayTest, ASessionCardReadsItsGameAndResult) {
  struct Case {
    int limit;
    int64_t end;
    std::string gamePrefix;
    bool hasResult, isWin;
  };
  // All sessions start at 1000. Ending at 1500 is a win, and ending at 1000, 900 or 2 is not;
  // ending at 0 gives no result at all. Limits 3 and 5 have no name, and limit 0 leaves just the
  // joining space in front.
  for (Case c : {Case{0, 1500, " ", true, true}, Case{1, 1000, "NL ", true, false}, Case{4, 0, "FL ", false, false},
                 Case{3, 900, "Unknown limit ", true, false}, Case{5, 2, "Unknown limit ", true, false}}) {
    auto s = session(1, "T");
    s.limit = c.limit;
    s.endAmount = c.end;
    SessionListRowView row{s};
    std::string game = row.gameTypeText();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(game.rfind(c.gamePrefix, 0), 0u) << game;
    // The stakes are the same in every case: 50 / 100 is 0.5, and the big blind is twice that.
    EXPECT_NE(game.find("$0.5/$1"), std::string::npos) << game;
    auto result = row.resultLabel();
    ASSERT_EQ(result.has_value(), c.hasResult) << c.end;
    if (result) {
      EXPECT_EQ(result->second, c.isWin) << c.end;
    }
  }
  auto unknown = session(1, "T");
  // A variant number without a known game must still give a readable text.
  unknown.variant = 999;
  unknown.handCount.reset();
  EXPECT_NE(SessionListRowView{unknown}.gameTypeText().find("Unknown game"), std::string::npos);
  // An unreadable start time shows the present moment instead of failing.
  EXPECT_FALSE(SessionListRowView::formattedDate("yesterday").empty());
}

TEST_F(QuickReplayTest, TheHandListAsksForItsHandsAndReportsTheChosenOne) {
  auto repo = std::make_shared<FakeRepository>();
  std::vector<int64_t> chosen;
  auto list =
      HandListViewV2::make(repo, HandListType::session("Table 7", 42), [&](int64_t id) { chosen.push_back(id); });
  EXPECT_EQ(list->title(), "Table 7");
  // Made without a shared owner, which is enough for reading a title.
  EXPECT_EQ(HandListViewV2(repo, HandListType::limit(10), {}).title(), "Last 10 hands");
  show([list] { return list->body(); });
  // Two list views were built on this repository but one was shown, so a single call means that
  // construction alone requests nothing.
  ASSERT_EQ(repo->handCalls.size(), 1u);
  EXPECT_EQ(repo->handCalls[0], Repository::HandSessionRequestType::session(42));
  Repository::HandResponseDTO::HandDTO h{1234567, "As Kd", "2025-10-09 08:31:00", 250, 1, 1200, "Ann"};
  // The empty time text is what produces "Invalid Date" below.
  Repository::HandResponseDTO::HandDTO lost{1234566, "7c 2d", "", 0, 1, 300, "Bob"};
  repo->answerHands(std::vector{h, lost});
  settle();
  EXPECT_TRUE(gen->findByText("# 1234567"));
  EXPECT_TRUE(gen->findByText("Invalid Date"));
  // Again the second row, so the reported id has to come from the tapped hand.
  ASSERT_TRUE(gen->tapByText("# 1234566"));
  EXPECT_EQ(chosen, (std::vector<int64_t>{1234566}));
  ASSERT_TRUE(gen->tapByText("Table 7"));  // the title is no hand
  EXPECT_EQ(chosen.size(), 1u);

  // Amounts: the stored divisor, 1 or less counting as 1.
  const HandListRowView dollars{h, {}};
  EXPECT_EQ(dollars.amountText(250), engine::CurrencyDisplayer::display(
                                         2.5, engine::CurrencyDisplayer::configuration(engine::Currency::withId(1))));
  auto noDivisor = h;
  // Currency 77 is not registered, so the amount is not divided: 250 stays 250, where currency 1
  // gives 2.5.
  noDivisor.currencyId = 77;
  const HandListRowView plain{noDivisor, {}};
  // A position of 0 means the text begins with the number; whatever follows it is left open.
  EXPECT_EQ(plain.amountText(250).find("250"), 0u);
}

// The flow as one sheet: the root on a navigation stack of its own, the lists pushed on it, and
// the replay asked for once the sheet has gone.
class CoordinatorTest : public QuickReplayTest {
 protected:
  // Replaces the single-view setup with a root view controller in a visible window, from which the
  // coordinator can present its sheet.
  CoordinatorTest() {
    window = ui::View::make<ui::Window>(ui::Size{800, 700});
    presenter = std::make_shared<ui::ViewController>();
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    runUntilIdle();
  }
  // Tests may end with a request unanswered; clearing the slots breaks the ring of owners that
  // would otherwise outlive the fixture.
  ~CoordinatorTest() override { repo->dropPending(); }
  // Returns a weak reference on purpose: the local owner goes on return, so a later lock()
  // succeeds only while something else, such as the open sheet, keeps the coordinator.
  std::weak_ptr<HandHistoryCoordinator> open() {
    auto c = HandHistoryCoordinator::make(repo, presenter, [this](int64_t id) { started.push_back(id); });
    c->start();
    std::weak_ptr<HandHistoryCoordinator> weak = c;
    advance(1);
    return weak;
  }
  // Counts the screens on the sheet's stack, the first one included; 0 means the coordinator or
  // its navigation controller is gone.
  std::size_t depth(const std::weak_ptr<HandHistoryCoordinator>& c) {
    auto coordinator = c.lock();
    auto nav = coordinator ? coordinator->navigationController() : nullptr;
    return nav ? nav->viewControllers().size() : 0;
  }

  // Initialised with the member, so it is ready before the first call to open().
  std::shared_ptr<FakeRepository> repo = std::make_shared<FakeRepository>();
  std::shared_ptr<ui::ViewController> presenter;
  std::vector<int64_t> started;
};

TEST_F(CoordinatorTest, LastTenHandsThenAHandClosesTheSheetAndStartsItOnce) {
  auto c = open();
  ASSERT_TRUE(c.lock());
  EXPECT_TRUE(presenter->presentedViewController());
  // The action is handed over directly, as the first screen's callback would do, so no taps are
  // needed.
  c.lock()->handle(ViewAction{Kind::last10Hands, {}, 0});
  advance(1);
  // The first screen and the hand list pushed on it.
  EXPECT_EQ(depth(c), 2u);
  ASSERT_EQ(repo->handCalls.size(), 1u);
  EXPECT_EQ(repo->handCalls[0], Repository::HandSessionRequestType::latest(10));

  repo->answerHands(
      std::vector{Repository::HandResponseDTO::HandDTO{77, "As Kd", "2025-10-09 08:31:00", 5, 1, 10, "Ann"}});
  advance(1);
  // Called directly in place of a tap on the hand. It only begins the dismissal; the id is passed
  // on later.
  c.lock()->dismissAndStart(77);
  EXPECT_TRUE(started.empty()) << "not before the sheet has gone";
  advance(2);
  // Comparing the whole vector also proves that the replay was started once and not twice.
  EXPECT_EQ(started, (std::vector<int64_t>{77}));
  EXPECT_FALSE(presenter->presentedViewController());
  EXPECT_FALSE(c.lock()) << "the coordinator goes with its sheet";
}

TEST_F(CoordinatorTest, ASessionPushesItsHandsAndCloseStartsNothing) {
  auto c = open();
  c.lock()->handle(
      ViewAction{Kind::showGames, {HandHistorySessionViewType::ring, HandHistoryFilterType::lastSessions(5)}, 0});
  advance(1);
  ASSERT_EQ(repo->sessionCalls.size(), 1u);
  repo->answerSessions(std::vector{session(42, "Table 7")});
  advance(1);
  // Stands in for a tap on the session's card.
  c.lock()->showHands(HandListType::session("Table 7", 42));
  advance(1);
  // First screen, session list, hand list.
  EXPECT_EQ(depth(c), 3u);
  EXPECT_EQ(repo->handCalls.back(), Repository::HandSessionRequestType::session(42));

  // Close arrives with two screens pushed and the hands request still open; the whole sheet must
  // go all the same.
  c.lock()->handle(ViewAction{Kind::close, {}, 0});
  advance(2);
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(presenter->presentedViewController());
  // The unanswered completion still holds its screen, yet that must not keep the coordinator
  // alive.
  EXPECT_FALSE(c.lock());
  // A new opening starts from the defaults with a coordinator of its own.
  auto again = open();
  EXPECT_TRUE(again.lock());
  // Just the first screen: nothing of the earlier stack carries over.
  EXPECT_EQ(depth(again), 1u);
  again.lock()->handle(ViewAction{Kind::close, {}, 0});
  advance(2);
  EXPECT_FALSE(again.lock());
}

}  // namespace
}  // namespace handhistory
