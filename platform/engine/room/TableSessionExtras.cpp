// The hand actions around the deal: rabbit hunting after a hand won early, and posting the big
// blind for a player who came in between the blinds.

#include <algorithm>

#include "platform/engine/Protocol.h"
#include "platform/engine/poker/Card.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/Tournament.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
using poker::Chips;

namespace {
constexpr std::size_t kBoardSize = 5;
}

int TableSession::rabbitLooksLeft(std::int64_t account) const {
  auto it = rabbitLooksUsed_.find(account);
  return std::max(0, kFreeRabbitLooks - (it == rabbitLooksUsed_.end() ? 0 : it->second));
}

Json TableSession::rabbitPriceFor(std::int64_t account) const {
  if (int left = rabbitLooksLeft(account); left > 0) return Json{{"free", true}, {"count", left}};
  return Json{{"currencyId", entry_.currencyId}, {"amount", entry_.bigBlind}};
}

void TableSession::offerRabbitHunting() {
  if (tournament_ || !hand_ || !poker::hasBoard(hand_->config().variant) || board_.size() >= kBoardSize ||
      hand_->runsTwice())
    return;
  rabbitOffered_ = true;
  for (const auto& s : seats_)
    if (!s.free() && !s.bot) emitToAccount(s.playerId, "rabbitHuntingPriceChanged", rabbitPriceFor(s.playerId));
  emit("rabbitHuntingAvailabilityChanged", Json::object());
}

RoomAnswer TableSession::askRabbitHunting(std::int64_t account, std::int64_t handNumber) {
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  if (!rabbitOffered_ || !hand_ || handNumber != handNumber_)
    return RoomAnswer::failure(p::error::kRefused, "no rabbit hunt for that hand");
  // The look is paid from the balance, never from the chips on the table.
  if (rabbitLooksLeft(account) > 0) {
    ++rabbitLooksUsed_[account];
  } else if (shared_.purse && !shared_.purse->debit(account, entry_.currencyId, entry_.bigBlind)) {
    return RoomAnswer::failure(tournament_error::kInsufficientFunds, "not enough funds for the rabbit hunt");
  }
  rabbitOffered_ = false;
  // The deck as the dealer would have gone on: a burn before each street.
  std::vector<poker::Card> deck = hand_->undealt();
  std::size_t next = 0;
  auto draw = [&](std::size_t n) {
    ++next;  // the burn
    for (std::size_t i = 0; i < n && next < deck.size(); ++i) board_.push_back(deck[next++]);
  };
  if (board_.empty()) draw(3);
  while (board_.size() < kBoardSize && next < deck.size()) draw(1);
  emit("communityCardsChanged", Json::object());
  emit("rabbitHuntingRequested", message(account));
  emit("rabbitHuntingAvailabilityChanged", Json::object());
  emitToAccount(account, "rabbitHuntingPriceChanged", rabbitPriceFor(account));
  return RoomAnswer::success(Json{{"board", static_cast<int>(board_.size())}});
}

RoomAnswer TableSession::postBigBlind(std::int64_t account, std::int64_t handNumber) {
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  if (s->status != seat_status::waitingForBigBlind || s->postedBigBlind)
    return RoomAnswer::failure(p::error::kRefused, "not waiting for the big blind");
  if (handNumber != handNumber_) return RoomAnswer::failure(p::error::kRefused, "another hand");
  s->postedBigBlind = true;
  emit("playerStatusChanged", jsonEvent(account));
  return RoomAnswer::success();
}

void TableSession::admitWaitingForBigBlind(poker::HandConfig& config) {
  // Who would be dealt in with the seat: the big blind is the second seat after the button
  // (heads-up, the one that is not the button).
  auto bigBlindWith = [&](int seat) {
    std::vector<poker::SeatConfig> seats = config.seats;
    for (auto& sc : seats)
      if (sc.seat == seat) sc.sittingOut = false;
    int button = poker::nextButton(button_, seats, config.tableSize);
    std::vector<int> in;
    for (const auto& sc : seats)
      if (poker::isDealtIn(sc)) in.push_back(sc.seat);
    std::sort(in.begin(), in.end());
    if (in.size() < 2) return -1;
    auto at = std::find(in.begin(), in.end(), button);
    std::size_t b = at == in.end() ? 0 : static_cast<std::size_t>(at - in.begin());
    return in[(b + (in.size() == 2 ? 1 : 2)) % in.size()];
  };
  for (auto& sc : config.seats) {
    Seat& s = seats_[static_cast<std::size_t>(sc.seat)];
    if (s.free() || s.status != seat_status::waitingForBigBlind || s.leaving || s.stack <= 0) continue;
    // Alone with one other player nobody waits: the blinds go round every hand.
    int others = 0;
    for (const auto& o : config.seats) others += o.seat != sc.seat && poker::isDealtIn(o);
    // Stud has no blinds to wait for.
    bool stud = config.variant == poker::Variant::Stud;
    if (!stud && !s.postedBigBlind && others >= 2 && bigBlindWith(sc.seat) != sc.seat) continue;
    s.status = seat_status::playing;
    s.postedBigBlind = false;
    sc.sittingOut = false;
    emit("playerStatusChanged", jsonEvent(s.playerId));
  }
}

}  // namespace engine::room
