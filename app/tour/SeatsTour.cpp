#include "app/tour/SeatsTour.h"

#include <memory>
#include <vector>

#include "platform/design/Colors.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SkinControllerDataSource.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "table/seat/FadingText.h"
#include "table/seat/PokerPlayerCell.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

// The common starting point that callers alter for their state. hasCards is true while both card
// entries are nullopt: the player holds two cards whose faces are not given. The seat number only
// picks the country, so seat 3 gives "de" and seat 6 gives "us"; the caller still has to place the
// player in the table's list.
engine::Player seated(int64_t id, std::string name, double chips, int seat) {
  engine::Player p;
  p.id = id;
  p.name = std::move(name);
  p.chips = chips;
  p.status = engine::PlayerStatus::playing;
  p.hasCards = true;
  p.cards = std::vector<std::optional<engine::Card>>{std::nullopt, std::nullopt};
  p.frameImageName = "seat_frame_default";
  p.avatarFrameImageName = "avatar_ring_default";
  p.country = seat % 2 ? "de" : "us";
  return p;
}

// The game must be emplaced before its ten seats can be sized. The user takes index 5, which the
// state players placed later leave alone.
std::shared_ptr<engine::ActiveTableModel> makeTable(int64_t id, int64_t userId, bool userSeated) {
  auto table = std::make_shared<engine::ActiveTableModel>(id);
  table->summary.name = "Aurora";
  table->currency = engine::Currency::withId(0);
  table->game.emplace(id);
  table->game->players.resize(10);
  if (userSeated) table->game->players[5] = seated(userId, "demo", 15000, 5);
  return table;
}

}  // namespace

bool tourSeatStates(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto& session = engine::SessionManager::shared();
  // The logged-in player sits at the second table; without one, a stand-in for the picture.
  const bool signedIn = session.currentUser().has_value();
  // The user's id is read from the session just below, so there has to be a user by then. The same
  // flag decides at the end whether the session is cleared, which keeps a real login untouched.
  if (!signedIn) {
    engine::UserModel me;
    me.id = 990001;
    me.userName = "demo";
    session.setUser(me);
  }
  const int64_t userId = session.currentUser()->id;

  auto watching = makeTable(-101, userId, false);
  auto playing = makeTable(-102, userId, true);

  // One player per state, seated at the table the user plays at.
  std::vector<engine::Player> players;
  engine::Player taking = seated(11, "Newcomer", 20000, 0);
  taking.status = engine::PlayerStatus::waitingForBigBlind;
  taking.hasCards = false;
  taking.cards.reset();
  engine::Player away = seated(12, "Sleeper", 8800, 1);
  away.status = engine::PlayerStatus::sittingOut;
  away.hasCards = false;
  away.cards.reset();
  engine::Player allIn = seated(13, "Shover", 0, 2);
  allIn.isAllIn = true;
  allIn.isDealer = true;
  allIn.frameImageName = "seat_frame_gold";
  allIn.avatarFrameImageName = "avatar_ring_gold";
  engine::Player folded = seated(14, "Careful", 12500, 3);
  folded.isFolded = true;
  engine::Player gone = seated(15, "Lost Wifi", 6400, 6);
  // Measured on the run loop's clock, not the wall clock: the half second advanced before the
  // picture leaves 74.5 of the 75 seconds.
  gone.disconnectedUntil = loop.now() + 75;
  engine::Player winner = seated(16, "Lucky", 48250, 7);
  winner.cards =
      std::vector<std::optional<engine::Card>>{engine::Card::fromString("AH"), engine::Card::fromString("AS")};
  winner.frameImageName = "seat_frame_silver";
  winner.avatarFrameImageName = "avatar_ring_silver";
  winner.isPro = true;
  for (const auto& p : {taking, away, allIn, folded, gone, winner}) players.push_back(p);
  // The first four players take seats 0 to 3; indexes 4 and 5 move up by two to seats 6 and 7.
  // That keeps the user at 5, leaves seat 4 empty and matches the seat numbers passed to seated().
  for (std::size_t i = 0; i < players.size(); ++i) playing->game->players[i < 4 ? i : i + 2] = players[i];
  playing->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(playing->tableID, winner.id, 20, 13, false));

  auto window = ui::View::make<ui::Window>(ui::Size{1040, 400});
  window->setBackgroundColor(design::Colors::primaryBackgroundColor());
  auto felt = ui::View::make<ui::ImageView>();
  felt->setContentMode(ui::ContentMode::scaleAspectFill);
  felt->setImage(ui::Image::named(engine::SkinControllerDataSource::tableImageViewName()));
  felt->setFrame(window->bounds());
  window->addSubview(felt);

  struct Slot {
    std::shared_ptr<engine::ActiveTableModel> table;
    engine::Player player;
    engine::CellPosition position;
    bool active = false;
  };
  // The first two slots are both empty seats and differ in their table: the user is not seated at
  // the first one's and is at the second one's. Only the winner is active, in step with the turn
  // set above. The order matters, since cells are later picked by index.
  std::vector<Slot> slots{
      {watching, engine::Player::empty(), engine::CellPosition::p0},
      {playing, engine::Player::empty(), engine::CellPosition::p1},
      {playing, taking, engine::CellPosition::p2},
      {playing, away, engine::CellPosition::p3},
      {playing, allIn, engine::CellPosition::p6},
      {playing, folded, engine::CellPosition::p7},
      {playing, gone, engine::CellPosition::p8},
      {playing, winner, engine::CellPosition::p9, true},
  };
  std::vector<std::shared_ptr<PokerPlayerCell>> cells;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    auto cell = ui::View::make<PokerPlayerCell>(slots[i].position);
    // Four columns 250 apart starting at 60, so index 5 lands in column 1 of the lower row, at x
    // 310 and y 300.
    double x = 60 + static_cast<double>(i % 4) * 250;
    double y = i < 4 ? 110 : 300;
    cell->setFrame({{x, y}, {PokerPlayerCell::kWidth, PokerPlayerCell::kHeight}});
    cell->setIsLayoutRoot(true);
    window->addSubview(cell);
    cell->setIsActive(slots[i].active);
    cell->configure(slots[i].table, slots[i].player, slots[i].active);
    cells.push_back(cell);
  }
  window->setVisible(true);
  window->layoutIfNeeded();
  // Indexes follow the slots: 5 is the folded player and 7 the winner. Both effects start after
  // layout and get half a second of the loop's time before the picture.
  cells[5]->showBid(engine::BidType::fold);
  showFadingText(*cells[7]->avatarCircle->imageView, engine::clean("TEXT.WINS"));
  loop.advance(0.5);
  bool ok = shoot(*window, "table-seat-states");

  window->setVisible(false);
  cells.clear();
  if (!signedIn) session.setUser(std::nullopt);
  return ok;
}

}  // namespace app
