#pragma once
// The contract between a table's game container and its seat cells. The container places a
// cell by its table position (Designable) and drives it through GamePlayerCell; the cell
// reads the engine's table model and player it is given and keeps no game state of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/table/TableTypes.h"

namespace engine {
class ActiveTableModel;
}
namespace ui {
class View;
}

namespace viewlayer {

// A view the seat layout places by its table position.
class Designable {
 public:
  virtual ~Designable() = default;
  virtual engine::CellPosition cellPosition() const = 0;
  // The cell itself as a plain view.
  virtual ui::View& view() = 0;
};

// What a seat shows: nobody, or the engine's player (a copy taken at the last configuration).
class SeatState {
 public:
  static SeatState empty() { return SeatState{}; }
  static SeatState occupied(engine::Player player) {
    SeatState s;
    s.player_ = std::move(player);
    return s;
  }
  bool isEmpty() const { return !player_.has_value(); }
  // The seated player, or null for an empty seat.
  const engine::Player* player() const { return player_ ? &*player_ : nullptr; }

 private:
  std::optional<engine::Player> player_;
};

class GamePlayerCell : public Designable {
 public:
  // The seat is the one to act. Setting false also stops its turn-time bar.
  virtual bool isActive() const = 0;
  virtual void setIsActive(bool active) = 0;
  // The engine seat index the cell shows (the container's slot tag).
  virtual int tag() const = 0;
  virtual void setTag(int tag) = 0;
  // The seated player's id; 0 for an empty seat.
  virtual int64_t playerID() const = 0;
  // The user is pressing the cell.
  virtual bool isBeingHeld() const = 0;

  // Run with true when the user starts holding their own seat, with false when they let go.
  std::function<void(bool)> onCellHeld;
  std::function<void()> onTappedCards;
  std::function<void()> onSpellsTapped;

  // Seconds left to act; 0 means no timer. Setting a different value redraws the bar.
  virtual double remainingTimeToPlay() const = 0;
  virtual void setRemainingTimeToPlay(double seconds) = 0;
  virtual bool isTimebank() const = 0;
  virtual void setIsTimebank(bool timebank) = 0;
  // A spell may be cast at this seat: the target ring shows while true.
  virtual bool isCastable() const = 0;
  virtual void setIsCastable(bool castable) = 0;

  // The player's last action over the avatar, fading out on its own.
  virtual void showBid(engine::BidType bid) = 0;
  // Shows the player (an id of 0 is an empty seat) of the table, held weakly. isActive only
  // picks the timer values; the container sets isActive itself.
  virtual void configure(const std::shared_ptr<engine::ActiveTableModel>& table, const engine::Player& player,
                         bool isActive) = 0;
  // Turns the known hole cards face down and flips them up again.
  virtual void resetCards() = 0;
  virtual void refreshBounty() = 0;
  // Empties the seat; the alpha stays.
  virtual void clear() = 0;
};

}  // namespace viewlayer
