#pragma once
// The model of one game window: which game it shows (a table by id, or the casino), the
// window's casino session and the callbacks through which the window reports to its owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "cashier/ActiveCasinoSessionModel.h"

namespace app {

class GameModel {
 public:
  struct Table {
    int64_t id = 0;
    friend bool operator==(const Table&, const Table&) = default;
  };
  struct Casino {
    friend bool operator==(const Casino&, const Casino&) = default;
  };
  using Game = std::variant<Table, Casino>;
  static Game table(int64_t id) { return Table{id}; }
  static Game casino() { return Casino{}; }

  enum class DelegateEvent { deeplinkToCasino };
  enum class ViewEvent { requestedGameMenu, requestOpenReplayer, requestGoToLobby };

  GameModel(std::function<void(const Game&)> onGameChange, Game game,
            std::shared_ptr<ActiveCasinoSessionModel> casinoGame, std::function<void(DelegateEvent)> onDelegate,
            std::function<void(ViewEvent)> onViewEvent)
      : onGameChange(std::move(onGameChange)),
        game(game),
        casinoGame(casinoGame ? std::move(casinoGame) : std::make_shared<ActiveCasinoSessionModel>()),
        onDelegate(std::move(onDelegate)),
        onViewEvent(std::move(onViewEvent)) {}

  std::function<void(const Game&)> onGameChange;
  Game game;
  std::shared_ptr<ActiveCasinoSessionModel> casinoGame;
  std::function<void(DelegateEvent)> onDelegate;
  std::function<void(ViewEvent)> onViewEvent;

  // The table id for a table game, else none.
  const Table* tableGame() const { return std::get_if<Table>(&game); }
};

}  // namespace app
