/*
 * Draws one lobby line from a list of columns: columnsFor picks the list for the game mode,
 * rebuildColumns makes one label per column, and fill or fillHeader writes the texts by index. The
 * column list, labels_ and the texts in fill therefore have to keep the same order. A change of
 * mode or header role rebuilds the labels, while new data only rewrites them. layoutSubviews then
 * splits the width by the columns' shares and takes the room for visible icons out of the name
 * column. Clicks leave through the delegate and the two callbacks.
 */
#include "lobby/LobbyCellContentView.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Variant2.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

using engine::FilterType;
using engine::LobbyGameModel;
using engine::LobbyTable;

constexpr double kSidePadding = 12;
constexpr double kIconSize = 16;

// Formats the amount in the currency the row's id names. The configuration is held as a local
// copy, so leaving the code off here does not change how other places show money.
std::string money(const LobbyTable& row, int64_t amount) {
  engine::Currency currency = engine::Currency::withId(row.currencyId);
  auto config = engine::CurrencyDisplayer::configuration(currency);
  config.showsCode = false;
  return engine::CurrencyDisplayer::display(currency.display(static_cast<double>(amount)), config);
}

// Numbers other than 1, 2 and 4 give an empty word, and gameText then shows the name without a
// prefix.
const char* limitWord(int limit) {
  switch (limit) {
    case 1:
      return "NL";
    case 2:
      return "PL";
    case 4:
      return "FL";
  }
  return "";
}

// Hours are neither padded nor capped, while minutes and seconds take two digits: 3725 gives
// 1:02:05. A negative count is raised to 0 first, so a start that has just passed reads 0:00:00.
std::string clock(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// The limit word goes in front and the double board mark behind, so limit 1 with a double board
// reads "NL", the name, then ", DB".
std::string LobbyCellContentView::gameText(const LobbyTable& row) {
  auto variant = engine::variant2FromServerNumber(row.variant);
  std::string name = variant ? engine::getStringName(*variant) : std::string();
  if (row.isDoubleBoard) name += ", DB";
  std::string limit = limitWord(row.limit);
  return limit.empty() ? name : limit + " " + name;
}

// A hidden tournament has no text: it leaves the switch and gets the empty string. There is no
// default case, which lets a compiler warn when a new status is not handled.
std::string LobbyCellContentView::statusText(engine::TournamentStatus status) {
  switch (status) {
    case engine::TournamentStatus::announced:
      return engine::clean("LOBBY.STATUS.ANNOUNCED");
    case engine::TournamentStatus::registering:
      return engine::clean("LOBBY.STATUS.REGISTERING");
    case engine::TournamentStatus::lateRegistration:
      return engine::clean("TEXT.LATE");
    case engine::TournamentStatus::running:
      return engine::clean("LOBBY.STATUS.RUNNING");
    case engine::TournamentStatus::completed:
      return engine::clean("LABEL.COMPLETE");
    case engine::TournamentStatus::canceled:
      return engine::clean("LOBBY.STATUS.CANCELED");
    case engine::TournamentStatus::hidden:
      break;
  }
  return {};
}

// Every mode but ring gets the tournament columns. The lists are built once and live until the
// program ends, so the returned reference stays valid. Reordering one means changing the texts in
// fill with it, and also the name column's index in layoutSubviews and the start column that
// updateTimeStringTo takes to be label 0.
const std::vector<LobbyCellContentView::Column>& LobbyCellContentView::columnsFor(LobbyGameModel mode) {
  // The shares are weights, not fractions: these add up to 9.7, and layoutSubviews divides by the
  // sum, so a new column needs no change to the others.
  static const std::vector<Column> ring = {
      {"LABEL.NAME", FilterType::nameAscending, 2.2, true},
      {"LABEL.GAME", FilterType::gameAscending, 1.8, true},
      {"LABEL.STAKES", FilterType::stakesAscending, 1.2},
      {"LABEL.PLAYERS", FilterType::playersAscending, 0.9},
      {"LABEL.AVGPOT", FilterType::averagePotAscending, 1.0},
      {"LABEL.PLAYERSPERFLOP", FilterType::playersPerFlopAscending, 0.9},
      {"LABEL.HANDSPERHOUR", FilterType::handsPerHourAscending, 0.9},
      {"LABEL.WAITING", FilterType::waitingAscending, 0.8},
  };
  static const std::vector<Column> tournaments = {
      {"LABEL.START", FilterType::startAscending, 1.3, true}, {"LABEL.NAME", FilterType::nameAscending, 2.6, true},
      {"LABEL.GAME", FilterType::gameAscending, 1.6, true},   {"TEXT.BUYIN", FilterType::buyInAscending, 1.1},
      {"LABEL.PLAYERS", FilterType::playersAscending, 0.9},   {"LABEL.PRIZEPOOL", FilterType::prizePoolAscending, 1.2},
  };
  return mode == LobbyGameModel::ring ? ring : tournaments;
}

namespace {

// Interaction is switched on because setupView hangs a tap recognizer on each icon.
std::shared_ptr<ui::ImageView> makeIcon(const char* image, ui::Color tint, const char* identifier) {
  auto icon = ui::View::make<ui::ImageView>();
  icon->setImage(ui::Image::named(image));
  icon->setContentMode(ui::ContentMode::scaleAspectFit);
  icon->setTintColor(tint);
  icon->setUserInteractionEnabled(true);
  icon->setAccessibilityIdentifier(identifier);
  return icon;
}

}  // namespace

void LobbyCellContentView::setupView() {
  setBackgroundColor(ui::Color::clear());
  legendIcon_ = makeIcon("icons/star", design::Colors::accentText(), "lobby.row.legend");
  mixInfoIcon_ = makeIcon("icons/info", design::Colors::secondaryText(), "lobby.row.mixinfo");
  callTimeIcon_ = makeIcon("icons/stopwatch", design::Colors::secondaryText(), "lobby.row.calltime");
  // The view owns the icons, which hold the recognizers and their closures. A strong pointer in a
  // closure would close that ring and keep the view alive for good.
  auto weak = weakSelf<LobbyCellContentView>();
  legendIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock(); self && self->onIconClick) self->onIconClick(IconTap::legend, std::nullopt);
  }));
  callTimeIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock(); self && self->onIconClick) self->onIconClick(IconTap::callTime, std::nullopt);
  }));
  // Reads data_ at the moment of the tap, so the callback gets the row shown now and not the one
  // present when the icon was made.
  mixInfoIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    auto self = weak.lock();
    if (self && self->data_ && self->onMixInfoTapped) self->onMixInfoTapped(*self->data_);
  }));
  addSubview(legendIcon_);
  addSubview(mixInfoIcon_);
  addSubview(callTimeIcon_);
  rebuildColumns();
}

void LobbyCellContentView::setGameMode(LobbyGameModel mode) {
  // The same mode is skipped only once labels exist. Before that, the mode is stored and
  // rebuildColumns uses it when setupView calls it.
  if (mode == gameMode_ && builtFor_) return;
  gameMode_ = mode;
  rebuildColumns();
}

void LobbyCellContentView::setIsHeader(bool header) {
  if (header == isHeader_) return;
  isHeader_ = header;
  rebuildColumns();
}

void LobbyCellContentView::setActiveLabelTag(std::optional<int> tag) {
  activeLabelTag_ = tag;
  // Only the header marks a column, so a row just keeps the value. Should it become a header
  // later, rebuildColumns fills the titles from the stored tag and order.
  if (isHeader_) fillHeader();
}

void LobbyCellContentView::setSortOrder(engine::FilterType order) {
  sortOrder_ = order;
  if (isHeader_) fillHeader();
}

void LobbyCellContentView::setData(engine::LobbyRow row) {
  data_ = std::move(row);
  fill();
}

void LobbyCellContentView::setRowSelected(bool selected) {
  if (selected == rowSelected_) return;
  rowSelected_ = selected;
  setBackgroundColor(selected ? design::Colors::tertiaryBackgroundColor() : ui::Color::clear());
}

// Rewrites the first label alone, the start column of a tournament, which spares a tick of the
// clock the other texts and a layout pass. Ring rows have their name there, hence the early
// return. The row is stored too, so a later tap or refill works with the newer one.
void LobbyCellContentView::updateTimeStringTo(const engine::LobbyRow& row) {
  if (isHeader_ || !row || labels_.empty() || gameMode_ == LobbyGameModel::ring) return;
  data_ = row;
  labels_[0]->setText(timeText(*row));
}

void LobbyCellContentView::titleClicked(int tag) {
  if (!isHeader_) return;
  // The delegate is held weakly, so a click after its owner has gone does nothing.
  if (auto d = delegate.lock()) d->nameFilterSelected(tag);
}

// Throws away all labels and makes new ones, because header titles and row values differ in font,
// tag and tap handling. It ends by filling the new labels from the stored state, so callers need
// not set the data again.
void LobbyCellContentView::rebuildColumns() {
  if (!legendIcon_) return;  // before setupView
  for (auto& l : labels_) l->removeFromSuperview();
  labels_.clear();
  builtFor_ = true;
  // layoutSubviews goes by this mode, the one labels_ was made for, so that shares and labels come
  // from the same list.
  builtMode_ = gameMode_;
  auto weak = weakSelf<LobbyCellContentView>();
  for (const auto& c : columnsFor(gameMode_)) {
    auto label = ui::View::make<LabelText>();
    label->alignment(c.alignLeft ? ui::TextAlignment::left : ui::TextAlignment::center).lines(1);
    if (isHeader_) {
      // The tag is the numeric value of the column's first sort order. The tap sends it to
      // titleClicked, and fillHeader compares it with activeLabelTag_.
      int tag = static_cast<int>(c.sort);
      label->setTag(tag);
      label->font(customBoldFont(12)).color(design::Colors::secondaryText());
      label->setUserInteractionEnabled(true);
      label->setAccessibilityIdentifier("lobby.header." + std::to_string(tag));
      label->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, tag](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->titleClicked(tag);
      }));
    } else {
      label->font(customFont(14)).color(design::Colors::primaryText());
    }
    addSubview(label);
    labels_.push_back(label);
  }
  if (isHeader_)
    fillHeader();
  else
    fill();
  setNeedsLayout();
}

// A column counts as active only if its tag is the active one and the sort order belongs to it in
// either direction. With the stakes tag active but an order by name, no title gets an arrow.
void LobbyCellContentView::fillHeader() {
  const auto& columns = columnsFor(gameMode_);
  for (std::size_t i = 0; i < columns.size() && i < labels_.size(); ++i) {
    int tag = static_cast<int>(columns[i].sort);
    std::string title = engine::clean(columns[i].titleKey);
    // The active column shows which way it sorts: its own order up, the reverse down.
    bool active =
        activeLabelTag_ == tag && (sortOrder_ == columns[i].sort || sortOrder_ == engine::reversed(columns[i].sort));
    if (active) title += sortOrder_ == columns[i].sort ? " \u25B2" : " \u25BC";
    labels_[i]->setTag(tag);
    labels_[i]->setText(title);
    labels_[i]->color(active ? design::Colors::accentText() : design::Colors::secondaryText());
  }
  legendIcon_->setHidden(true);
  mixInfoIcon_->setHidden(true);
  callTimeIcon_->setHidden(true);
}

// Picks one of three forms: a running clock below 24 hours, whole hours for an announced
// tournament, or the status word. With the countdown on, 3725 seconds left read 1:02:05; 90000
// seconds are past the clock's limit and read 25h while the status is announced.
std::string LobbyCellContentView::timeText(const LobbyTable& row) const {
  double now = runloop::RunLoop::main().now();
  if (row.isScheduled && row.hasStartCountdown(now)) {
    auto left = row.secondsToStartAt(now);
    if (left && *left < 24 * 3600) return clock(*left);
  }
  if (row.isScheduled && row.startTime && row.status == engine::TournamentStatus::announced) {
    auto left = row.secondsToStartAt(now);
    if (left) return fmt::format("{}h", *left / 3600);
  }
  return statusText(row.status);
}

// Sets the icons before the texts and works without a row too: the icons are then hidden and the
// labels emptied, so a reused view shows nothing of its former row.
void LobbyCellContentView::fill() {
  if (isHeader_) return;
  const LobbyTable* row = data_.get();
  bool legend = row && !row->legend.empty();
  bool mixed = row && row->mixedDetails.has_value();
  legendIcon_->setHidden(!legend);
  mixInfoIcon_->setHidden(!mixed);
  callTimeIcon_->setHidden(!(row && row->hasCallTime()));
  if (!row) {
    for (auto& l : labels_) l->setText("");
    return;
  }
  std::vector<std::string> texts;
  if (gameMode_ == LobbyGameModel::ring) {
    texts = {row->name,
             gameText(*row),
             money(*row, row->smallBlind) + "/" + money(*row, row->bigBlind),
             fmt::format("{}/{}", row->seatedPlayers, row->seatCount),
             money(*row, row->averagePot),
             fmt::format("{}%", row->playersPerFlop),
             std::to_string(row->handsPerHour),
             std::to_string(row->waitingCount)};
  } else {
    // Shows the larger of the collected pool and the guarantee: 800 collected with 1000 guaranteed
    // shows 1000.
    int64_t pool = std::max(row->prizePool, row->guaranteed);
    // The freeroll text needs buy-in and fee to add up to 0, so a fee alone still shows as a
    // price. Without a player limit the count stands alone instead of over a maximum of 0.
    texts = {timeText(*row),
             row->name,
             gameText(*row),
             row->buyIn + row->entryFee == 0 ? engine::clean("LOBBY.FREEROLL")
                                             : money(*row, row->buyIn) + " + " + money(*row, row->entryFee),
             row->maxPlayers > 0 ? fmt::format("{}/{}", row->registeredPlayersCount, row->maxPlayers)
                                 : std::to_string(row->registeredPlayersCount),
             money(*row, pool)};
  }
  for (std::size_t i = 0; i < texts.size() && i < labels_.size(); ++i) labels_[i]->setText(texts[i]);
  // Icons may have appeared or gone, which changes the width left for the name.
  setNeedsLayout();
}

ui::Size LobbyCellContentView::intrinsicContentSize() const {
  return {layout::noIntrinsicMetric, isHeader_ ? kHeaderHeight : kRowHeight};
}

// Sets each label to its full column first and then shortens the name label for the icons. The
// first step has to run on every pass, or the name would shrink further each time.
void LobbyCellContentView::layoutSubviews() {
  const auto& columns = columnsFor(builtMode_);
  double total = 0;
  for (const auto& c : columns) total += c.share;
  ui::Rect b = bounds();
  double width = std::max(0.0, b.width() - 2 * kSidePadding);
  double x = kSidePadding;
  for (std::size_t i = 0; i < columns.size() && i < labels_.size(); ++i) {
    // A tournament row 894 wide has 870 left between the paddings and weights adding up to 8.7.
    // The start column gets 130 and the name column 260, from x 142; the label itself is 4
    // narrower, as a gap to the next column.
    double w = width * columns[i].share / total;
    labels_[i]->setFrame({x, 0, w - 4, b.height()});
    x += w;
  }
  // The icons sit at the right end of the name column.
  std::size_t nameColumn = builtMode_ == LobbyGameModel::ring ? 0 : 1;
  if (nameColumn < labels_.size()) {
    ui::Rect name = labels_[nameColumn]->frame();
    double right = name.maxX();
    double y = (b.height() - kIconSize) / 2;
    bool mixed = !mixInfoIcon_->isHidden(), legend = !legendIcon_->isHidden();
    bool callTime = !callTimeIcon_->isHidden();
    // Icons are placed from the right edge inwards, each taking 16 and a gap of 4, and hidden ones
    // take no room. In the example above the name label ends at 398, so a legend icon alone sits
    // at 382 and the name keeps 236.
    if (callTime) {
      right -= kIconSize;
      callTimeIcon_->setFrame({right, y, kIconSize, kIconSize});
      right -= 4;
    }
    if (mixed) {
      right -= kIconSize;
      mixInfoIcon_->setFrame({right, y, kIconSize, kIconSize});
      right -= 4;
    }
    if (legend) {
      right -= kIconSize;
      legendIcon_->setFrame({right, y, kIconSize, kIconSize});
      right -= 4;
    }
    // In a very narrow row the icons can need more than the column has, so the name's width stops
    // at 0 instead of turning negative.
    if (mixed || legend || callTime)
      labels_[nameColumn]->setFrame({name.minX(), 0, std::max(0.0, right - name.minX()), b.height()});
  }
}

}  // namespace app
