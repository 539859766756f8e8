// The bad-beat jackpot at a cash table: the rules are in BadBeatJackpot.h.

#include "platform/engine/room/Tournament.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

void TableSession::payJackpot() {
  // Lowball's worst high hand wins: four of a kind losing there is no bad beat.
  if (tournament_ || !jackpot_ || !hand_ || poker::isLowball(hand_->config().variant)) return;
  std::vector<BadBeatJackpot::Payout> paid = jackpot_->settle(*hand_);
  if (paid.empty()) return;
  foundation::Json winners = foundation::Json::array();
  for (const auto& p : paid) {
    const Seat& s = seats_[static_cast<std::size_t>(p.seat)];
    if (!s.bot && shared_.purse) shared_.purse->credit(s.playerId, entry_.currencyId, p.amount);
    winners.push_back(foundation::Json{{"playerID", s.playerId}, {"name", s.name}, {"amount", p.amount}});
  }
  const BadBeatJackpotRules& rules = jackpot_->rules();
  emit("jackpotWon",
       foundation::Json{
           {"winners", winners}, {"hideAfter", rules.hideAfterSeconds}, {"soundPath", std::string(rules.soundPath)}});
}

}  // namespace engine::room
