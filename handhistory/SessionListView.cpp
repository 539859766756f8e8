/*
 * Asks the repository for sessions and draws them as tappable cards. The view's first appearance
 * starts the load, which turns the chosen filter into either a limit or a pair of dates; the
 * completion stores the sessions or the error text and clears the loading flag last. The body
 * reads these three published values and shows the first case that applies: spinner, error, list.
 * Card texts are worked out from the session each time its row is built. A tap goes through a weak
 * reference to the view and on to the callback given at construction.
 */
#include "handhistory/SessionListView.h"

#include <cmath>

#include "handhistory/HandHistoryStyle.h"
#include "platform/declarative/Elements.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/NumberFormatting.h"
#include "ui/TwoColorLabelView.h"

namespace handhistory {

using namespace declarative;
using engine::HandHistoryDates;
using engine::HandHistoryFilterType;

namespace {

Node labelLine(const std::string& label, const std::string& value, ui::Color valueColor = ui::Color::white()) {
  return app::TwoColorLabelView{label, value, style::secondaryText(), valueColor}.body();
}

// A blind as a whole number where it is one ("1"), else with its decimals ("0.5").
std::string wholeNumberText(double value) {
  // Equal to its own floor means no fraction, so 1.0 takes this exit and prints "1" without a
  // decimal point.
  if (std::floor(value) == value) return std::to_string(static_cast<long long>(value));
  char buffer[32];
  // Two decimals at most, then the trailing zeros go: 0.5 prints "0.50" and becomes "0.5", while
  // 0.25 keeps both digits.
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Reached when both decimals were zeros: 2.001 prints "2.00", is cut to "2." and ends as "2".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string SessionListRowView::formattedDate(const std::string& serverText) {
  auto date = HandHistoryDates::serverLongStringFormatter().date(serverText);
  return HandHistoryDates::localFormatter1().string(date.value_or(foundation::Date::now()));
}

// Joins limit, game and stakes with single spaces. Limit 0 adds no word, so the text then starts
// with a space. A limit of 1 and a small blind of 50 under a divisor of 100 and the symbol "$"
// give "NL", the game's name and "$0.5/$1".
std::string SessionListRowView::gameTypeText() const {
  std::string limit;
  switch (session.limit) {
    case 0:
      break;
    case 1:
      limit = "NL";
      break;
    case 2:
      limit = "PL";
      break;
    case 4:
      limit = "FL";
      break;
    default:
      limit = "Unknown limit";
  }
  auto variant = engine::variant2FromServerNumber(session.variant);
  std::string game = variant ? engine::getStringName(*variant) : "Unknown game";
  auto currency = engine::Currency::withId(session.currencyId);
  // The stakes: the divisor as it stands (a fraction too), the big blind twice the small.
  double divider = currency.divider > 0 ? currency.divider : 1;
  double small = static_cast<double>(session.smallBlind) / divider;
  // A currency without a symbol puts its code before both blinds instead.
  std::string sign = currency.symbol.empty() ? currency.code : currency.symbol;
  std::string stakes = sign + wholeNumberText(small) + "/" + sign + wholeNumberText(2 * small);
  return limit + " " + game + " " + stakes;
}

std::optional<std::pair<std::string, bool>> SessionListRowView::resultLabel() const {
  // A session that ended with 0 is treated like one with no end amount: neither gets a result
  // line.
  if (!session.endAmount || *session.endAmount < 1) return std::nullopt;
  // The difference is taken in whole stored units and divided only for display. From 1000 to 1500
  // it is 500, which a divisor of 100 shows as 5.
  int64_t result = *session.endAmount - session.startAmount;
  auto currency = engine::Currency::withId(session.currencyId);
  double value = static_cast<double>(result) / currency.effectiveDivider();
  return std::make_pair(engine::CurrencyDisplayer::display(value, engine::CurrencyDisplayer::configuration(currency)),
                        result >= 1);
}

Node SessionListRowView::body() const {
  std::vector<Node> bottom{
      labelLine("Hands", session.handCount ? std::to_string(*session.handCount) : "Not calculated.")};
  // The win flag picks the colour. It needs at least one stored unit of gain, so a session that
  // broke even is drawn in the loss style.
  if (auto result = resultLabel())
    bottom.push_back(labelLine("Result", result->first, result->second ? style::win() : style::loss()));
  return VStack(HorizontalAlignment::center, 8,
                {Text("Table: " + session.tableName)
                     .font(style::body())
                     .frame(FrameSpec{.maxWidth = 1e9, .alignment = Alignment::leading()}),
                 Divider(),
                 HStack(VerticalAlignment::center, 8,
                        {SystemImage("magnifyingglass", 14)
                             .frame(14, 14)
                             .frame(34, 34)
                             .background(style::accent())
                             .clipShape(Circle()),
                         VStack(HorizontalAlignment::leading, 6,
                                {labelLine("Start", formattedDate(session.startTime)),
                                 labelLine("Game Type", gameTypeText()), HStack(8, bottom)})
                             .font(style::body())
                             .frame(FrameSpec{.maxWidth = 1e9, .alignment = Alignment::leading()})})})
      .padding(12)
      .background(style::cardBackground())
      .cornerRadius(12);
}

std::shared_ptr<SessionListView> SessionListView::make(ShowGames type,
                                                       std::shared_ptr<engine::HandHistoryRepository> repository,
                                                       OnOpenSession onOpenSession) {
  // The view has to be owned by a shared_ptr: body() and loadSessions() call shared_from_this(),
  // which throws on an object that has no such owner.
  return std::make_shared<SessionListView>(std::move(type), std::move(repository), std::move(onOpenSession));
}

SessionListView::SessionListView(ShowGames type, std::shared_ptr<engine::HandHistoryRepository> repository,
                                 OnOpenSession onOpenSession)
    : type_(std::move(type)), repository_(std::move(repository)), onOpenSession_(std::move(onOpenSession)) {
  publishes(sessions, loading, error);
}

void SessionListView::appeared() {
  // The flag is set before the request goes out, so a second appearance asks for nothing, whether
  // the first load is pending, done or failed.
  if (viewDidLoad_) return;
  viewDidLoad_ = true;
  loadSessions();
}

void SessionListView::loadSessions() {
  // Both values are reset before the repository is called, so even a completion that ran at once
  // would have the last word.
  loading.set(true);
  error.set(std::nullopt);
  std::optional<foundation::Date> from, to;
  std::optional<int> limit;
  const auto& filter = type_.filter;
  // Exactly one side is filled in: a count leaves both dates empty, and a date range leaves the
  // limit empty.
  if (filter.kind == HandHistoryFilterType::Kind::lastSessions) {
    limit = filter.count;
  } else {
    from = filter.from;
    to = filter.to;
  }
  // The answer lands in this screen's state even when it is no longer shown.
  repository_->getSessions(type_.type, from, to, 0, limit, [self = shared_from_this()](auto result) {
    if (auto* list = std::get_if<std::vector<Session>>(&result))
      self->sessions.set(std::move(*list));
    else
      self->error.set(std::get<engine::HandHistoryRepository::Error>(result).localizedDescription);
    // Cleared after the outcome is stored, because body() tests loading first; the other order
    // could show "No data." for a moment.
    self->loading.set(false);
  });
}

void SessionListView::open(const Session& session) const {
  // An empty callback is allowed and makes taps do nothing.
  if (onOpenSession_) onOpenSession_(session.tableName, session.id);
}

Node SessionListView::body() {
  observe(*this);
  // The tap and appearance closures hold the view weakly, so the nodes that carry them do not keep
  // it alive.
  std::weak_ptr<SessionListView> weak = shared_from_this();
  Node content;
  if (loading.get()) {
    content = VStack(8, {ProgressView(), Text("Loading sessions...")});
  } else if (error.get()) {
    content = Text("Error: " + *error.get());
  } else {
    std::vector<Node> rows;
    if (sessions.get().empty())
      rows.push_back(Text("No data.").font(style::body()).foregroundColor(ui::Color::white()));
    for (const auto& s : sessions.get())
      rows.push_back(SessionListRowView{s}.body().id(s.id).onTapGesture([weak, s] {
        // The closure has its own copy of the session, so it stays valid when the published vector
        // is replaced.
        if (auto self = weak.lock()) self->open(s);
      }));
    content = VStack(HorizontalAlignment::center, 0,
                     {Text("Hand Sessions")
                          .font(style::title())
                          .frame(FrameSpec{.maxWidth = 1e9, .alignment = Alignment::leading()})
                          .padding(18),
                      ScrollView(Axis::vertical, {VStack(8, std::move(rows))}).padding(Edge::horizontal, 16)});
  }
  return VStack({content}).foregroundColor(ui::Color::white()).onAppear([weak] {
    if (auto self = weak.lock()) self->appeared();
  });
}

}  // namespace handhistory
