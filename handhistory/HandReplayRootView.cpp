/*
 * Draws the screen where the player picks a hand to replay or a set of game sessions to look up,
 * and reports the choice as a ViewAction. Taps call the small methods here, which change the
 * published values; body observes them and draws the screen anew. Hand ids pass through
 * parseHandId, and session searches carry either a count or a range of days. The day helpers keep
 * a range whole, from the first second of its start day to the last second of its end day. Nothing
 * is loaded here: the actions leave through send to the callback given at creation.
 */
#include "handhistory/HandReplayRootView.h"

#include <charconv>

#include "handhistory/HandHistoryStyle.h"
#include "platform/declarative/Elements.h"
#include "platform/declarative/Picker.h"
#include "platform/declarative/State.h"
#include "platform/engine/Localisation.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/TextField.h"

namespace handhistory {

using engine::HandHistoryFilterType;
using engine::HandHistorySessionViewType;
using namespace declarative;

// The default start and end days both read the clock through this function, so replacing it moves
// them together.
std::function<foundation::Date()> HandReplayRootView::now = [] { return foundation::Date::now(); };

namespace {

// Built on the first call and kept. startOfDay writes and reads with this one formatter, so both
// directions agree on the pattern and the time zone.
const foundation::DateFormatter& dayFormatter() {
  static const foundation::DateFormatter f("yyyy-MM-dd", foundation::TimeZone::local());
  return f;
}

// Writing only the day and reading it back drops the time, so 17:40 becomes the start of the same
// local day. If the text cannot be read back, the date is returned unchanged.
foundation::Date startOfDay(foundation::Date d) { return dayFormatter().date(dayFormatter().string(d)).value_or(d); }

// The last second of the day d falls in.
foundation::Date endOfDay(foundation::Date d) {
  // From midnight, 36 hours reach the middle of the next day even when the clocks change: 13:00
  // after a day of 23 hours, 11:00 after one of 25. The start of that day less one second is the
  // end of this one.
  return startOfDay(startOfDay(d).addingSeconds(36 * 3600)).addingSeconds(-1);
}

// Takes any time of day and returns the start of the day that many days away; negative counts go
// back. For -1 it goes from midnight to noon, then 24 hours back to about noon of the day before,
// and from there to that day's start.
foundation::Date addDays(foundation::Date day, int days) {
  // Via noon, so that a change of summer time never skips or repeats a day.
  return startOfDay(startOfDay(day).addingSeconds(12 * 3600 + days * 24.0 * 3600));
}

const foundation::DateFormatter& pickerFormatter() {
  static const foundation::DateFormatter f("dd MMM yyyy", foundation::TimeZone::local());
  return f;
}

}  // namespace

// Accepts one optional sign and then digits alone: "+42" gives 42 and "-42" gives -42. Empty text,
// a lone "+", spaces and numbers too large for 64 bits give no value.
std::optional<int64_t> parseHandId(const std::string& text) {
  std::string_view s = text;
  // from_chars reads a minus but no plus.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // With the plus removed, from_chars would take "+-5" for -5, so a second sign is refused here.
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, as with the
  // "a" in "42a". Only a stop at the very end means that the whole text was a number.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::shared_ptr<HandReplayRootView> HandReplayRootView::make(OnAction onAction) {
  return std::make_shared<HandReplayRootView>(std::move(onAction));
}

HandReplayRootView::HandReplayRootView(OnAction onAction) : onAction_(std::move(onAction)) {
  // Lists the values body draws from, so that its observe call notices when one of them changes.
  publishes(sessionViewType, filterType, handId, sessions, startDate, endDate, handIdError, rangeError);
}

void HandReplayRootView::send(const ViewAction& action) const {
  if (onAction_) onAction_(action);
}

// Only the handId action carries an id and only showGames carries a filter; closing and the last
// ten hands send both places empty.
void HandReplayRootView::closeTapped() { send(ViewAction{ViewAction::Kind::close, {}, 0}); }
void HandReplayRootView::last10HandsTapped() { send(ViewAction{ViewAction::Kind::last10Hands, {}, 0}); }

// An empty field is ignored. "abc" sets the error and sends nothing, while "42" clears an earlier
// error and sends 42.
void HandReplayRootView::playTapped() {
  if (handId.get().empty()) return;
  auto id = parseHandId(handId.get());
  if (!id) {
    // The text stays as typed, so it can be corrected.
    handIdError.set(engine::clean("TEXT.HAND_ID_NOT_NUMBER"));
    return;
  }
  handIdError.set(std::nullopt);
  send(ViewAction{ViewAction::Kind::handId, {}, *id});
}

void HandReplayRootView::selectSessionType(HandHistorySessionViewType type) { sessionViewType.set(type); }

// Takes up the count chosen last and removes the range error, which has no meaning once the search
// goes by count.
void HandReplayRootView::selectLastSessions() {
  filterType.set(HandHistoryFilterType::lastSessions(sessions.get()));
  rangeError.set(std::nullopt);
}

// Until a day is picked, the start is the beginning of today and the end its last second. Both are
// worked out anew on each call, so an unpicked day moves on after midnight.
foundation::Date HandReplayRootView::startOrToday() const { return startDate.get().value_or(startOfDay(now())); }
foundation::Date HandReplayRootView::endOrToday() const { return endDate.get().value_or(endOfDay(now())); }

// Stores the range as it stands now. The day steppers do not touch filterType, so showGamesTapped
// builds the range again before sending.
void HandReplayRootView::selectDateRange() {
  filterType.set(HandHistoryFilterType::dateRange(startOrToday(), endOrToday()));
}

void HandReplayRootView::chooseSessionCount(int count) {
  sessions.set(count);
  // The count is kept in either mode, but the filter changes only when it already goes by count.
  // Picking a number thus never switches the player away from a date range.
  if (filterType.get().kind == HandHistoryFilterType::Kind::lastSessions)
    filterType.set(HandHistoryFilterType::lastSessions(count));
}

void HandReplayRootView::stepStartDay(int days) {
  // The first step counts from today, as no day is stored before it. The old range error goes too,
  // since it spoke of the range before the step.
  startDate.set(addDays(startOrToday(), days));
  rangeError.set(std::nullopt);
}

void HandReplayRootView::stepEndDay(int days) {
  // addDays returns the start of a day, so endOfDay has to follow; without it the chosen end day
  // would be left out of the range almost entirely.
  endDate.set(endOfDay(addDays(endOrToday(), days)));
  rangeError.set(std::nullopt);
}

// In date mode the filter is first rebuilt from the days on screen and then checked. A range with
// a problem shows its message and sends nothing; a search by count skips the check.
void HandReplayRootView::showGamesTapped() {
  if (filterType.get().kind == HandHistoryFilterType::Kind::dateRange) {
    auto from = startOrToday(), to = endOrToday();
    filterType.set(HandHistoryFilterType::dateRange(from, to));
    if (auto problem = engine::dateRangeProblem(from, to)) {
      rangeError.set(*problem);
      return;
    }
  }
  rangeError.set(std::nullopt);
  send(ViewAction{ViewAction::Kind::showGames, ShowGames{sessionViewType.get(), filterType.get()}, 0});
}

// For ten tournaments this gives "Last 10 tournaments" beside the radio button and "10
// tournaments" in the picker.
std::string HandReplayRootView::countText(int count, bool withLast) const {
  std::string noun = sessionViewType.get() == HandHistorySessionViewType::tournament ? "tournaments" : "sessions";
  return (withLast ? "Last " : "") + std::to_string(count) + " " + noun;
}

namespace {

Node radio(bool on, std::function<void()> tap) {
  return Circle()
      .stroke(on ? style::accent() : style::secondaryText(), on ? 7 : 1.5)
      .frame(24, 24)
      .onTapGesture(std::move(tap));
}

Node symbolButton(const std::string& symbol, std::function<void()> action) {
  return Button(std::move(action), SystemImage(symbol, 24).frame(24, 24).frame(44, 44));
}

}  // namespace

Node HandReplayRootView::body() {
  auto self = shared_from_this();
  std::weak_ptr<HandReplayRootView> weak = self;
  observe(*this);
  // Both radio buttons, the date pickers and the animation follow this one value, so the two modes
  // cannot appear selected together.
  bool byCount = filterType.get().kind == HandHistoryFilterType::Kind::lastSessions;
  // Turns a method into a tap handler that holds the screen weakly. A handler that outlives the
  // screen does nothing.
  auto act = [weak](void (HandReplayRootView::*fn)()) {
    return [weak, fn] {
      if (auto s = weak.lock()) ((*s).*fn)();
    };
  };

  // The image name is put together from the base and the state: with tournaments selected,
  // "lobby_icon_tourney_active" stands beside "lobby_icon_ring_inactive". The tap handler copies
  // type, as it runs after body has returned.
  auto cell = [&](const std::string& title, const std::string& image, HandHistorySessionViewType type) {
    bool selected = sessionViewType.get() == type;
    return VStack(4, {Image(image + (selected ? "_active" : "_inactive")).resizable().scaledToFit().frame(50, 50),
                      Text(title).foregroundColor(selected ? ui::Color::white() : ui::Color::gray())})
        .frame(130, std::nullopt)
        .onTapGesture([weak, type] {
          if (auto s = weak.lock()) s->selectSessionType(type);
        });
  };

  // Binds the native text field both ways: the first function makes it and sends edits to handId,
  // the second brings handId back into it.
  auto field = ViewRepresentable(
      [weak] {
        auto f = ui::View::make<ui::TextField>();
        f->setPlaceholder("Hand Id");
        f->setKeyboardType(ui::KeyboardType::numberPad);
        f->setTextColor(ui::Color::white());
        f->setAccessibilityIdentifier("handId");
        f->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& c) {
          if (auto s = weak.lock()) s->handId.set(static_cast<ui::TextField&>(c).text());
        });
        return std::static_pointer_cast<ui::View>(f);
      },
      [text = handId.get()](ui::View& v) {
        auto& f = static_cast<ui::TextField&>(v);
        // After an edit the field already holds the new text, so comparing first avoids writing it
        // back under the player's typing.
        if (f.text() != text) f.setText(text);
      });

  std::vector<std::pair<int, std::string>> counts;
  for (int n : kSessionCounts) counts.emplace_back(n, countText(n, false));
  // The picker writes through chooseSessionCount, so the filter stays in step with the number. The
  // 5 is returned only once the screen has gone.
  Binding<int> countBinding([weak] { return weak.lock() ? weak.lock()->sessions.get() : 5; },
                            [weak](int n) {
                              if (auto s = weak.lock()) s->chooseSessionCount(n);
                            });

  // Serves both ends of the range: start decides which stepper the arrows call, with -1 for the
  // left one and 1 for the right.
  auto dayPicker = [&](const std::string& label, foundation::Date day, bool start) {
    auto step = [weak, start](int d) {
      return [weak, start, d] {
        if (auto s = weak.lock()) start ? s->stepStartDay(d) : s->stepEndDay(d);
      };
    };
    return HStack(4, {Text(label).foregroundColor(style::secondaryText()), symbolButton("chevron.left", step(-1)),
                      Text(pickerFormatter().string(day)).foregroundColor(ui::Color::white()),
                      symbolButton("chevron.right", step(1))});
  };

  // The error's Text is built even when there is no error, because arguments are evaluated before
  // If is called; value_or keeps that from reading an empty optional.
  std::vector<Node> dateBlock{
      HStack(8, {radio(!byCount, act(&HandReplayRootView::selectDateRange)), Text("Custom date")})
          .foregroundColor(!byCount ? ui::Color::white() : ui::Color::gray())
          .onTapGesture(act(&HandReplayRootView::selectDateRange)),
      If(!byCount, HStack(16, {dayPicker("Start", startOrToday(), true), dayPicker("End", endOrToday(), false)})),
      If(rangeError.get().has_value(), Text(rangeError.get().value_or("")).foregroundColor(style::loss())),
  };

  // The spring at the end is tied to byCount, so it goes with the switch between count and dates
  // and not with typing or stepping through days.
  return VStack(HorizontalAlignment::center, 20,
                {
                    HStack({Spacer(), symbolButton("xmark", act(&HandReplayRootView::closeTapped))}),
                    Text("Quick Hand Replay").font(style::title()),
                    VStack(HorizontalAlignment::center, 8,
                           {HStack(12, {style::ctaButton("Last 10 hands", act(&HandReplayRootView::last10HandsTapped)),
                                        HStack({field.frame(std::nullopt, 30).frame(FrameSpec{.maxWidth = 1e9}),
                                                symbolButton("play.circle.fill", act(&HandReplayRootView::playTapped))
                                                    .foregroundColor(ui::Color::white())})
                                            .padding(Edge::horizontal, 16)
                                            .background(ui::Color::gray().withAlpha(0.2))
                                            .cornerRadius(8)}),
                            If(handIdError.get().has_value(),
                               Text(handIdError.get().value_or("")).foregroundColor(style::loss()))}),
                    Divider(),
                    Text("Game Sessions").font(style::title()),
                    VStack(HorizontalAlignment::center, 8,
                           {HStack({cell("Cash", "lobby_icon_ring", HandHistorySessionViewType::ring),
                                    Divider().frame(std::nullopt, 18),
                                    cell("Tournament", "lobby_icon_tourney", HandHistorySessionViewType::tournament)}),
                            VStack(HorizontalAlignment::leading, 12,
                                   {HStack(8, {radio(byCount, act(&HandReplayRootView::selectLastSessions)),
                                               Text(countText(sessions.get(), true))
                                                   .foregroundColor(byCount ? ui::Color::white() : ui::Color::gray())
                                                   .onTapGesture(act(&HandReplayRootView::selectLastSessions)),
                                               Picker("", countBinding, counts, PickerStyle::menu), Spacer()}),
                                    VStack(HorizontalAlignment::leading, 8, dateBlock)})}),
                    style::ctaButton("Show games", act(&HandReplayRootView::showGamesTapped)),
                    Spacer(),
                })
      .padding(Edge::horizontal, 16)
      .font(style::body())
      .foregroundColor(ui::Color::white())
      .animation(Animation::spring(0.5, 1.0, 0), byCount);
}

}  // namespace handhistory
