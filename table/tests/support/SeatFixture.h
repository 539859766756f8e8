#pragma once
// A seat cell in a window on virtual time, with a table model of its own (the user, id 42, at
// seat 5 when asked), the user's standard preferences in a folder of the test's own, and
// players made in one line. Test binaries only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "table/seat/PokerPlayerCell.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/ConfigDirTest.h"

namespace app::testing {

class SeatFixture : public ComponentWindowTest {
 protected:
  static constexpr int64_t kUserId = 42;
  static constexpr int64_t kTableId = 7;

  static void SetUpTestSuite() { ConfigDir::SetUpTestSuite(); }
  static void TearDownTestSuite() { ConfigDir::TearDownTestSuite(); }

  SeatFixture() {
    engine::SessionManager::shared().resetForTesting();
    engine::UserModel me;
    me.id = kUserId;
    engine::SessionManager::shared().setUser(me);
    engine::EnginePreferences::standard().setShowEmptySeat(true);
    table = makeTable(kTableId);
  }
  ~SeatFixture() override { engine::SessionManager::shared().resetForTesting(); }

  static std::shared_ptr<engine::ActiveTableModel> makeTable(int64_t id) {
    auto t = std::make_shared<engine::ActiveTableModel>(id);
    t->game.emplace(id);
    t->game->players.resize(10);
    return t;
  }

  // A player in play with two unknown cards.
  static engine::Player player(int64_t id, std::string name = "Alice", double chips = 1500) {
    engine::Player p;
    p.id = id;
    p.name = std::move(name);
    p.chips = chips;
    p.status = engine::PlayerStatus::playing;
    p.hasCards = true;
    p.cards = std::vector<std::optional<engine::Card>>{std::nullopt, std::nullopt};
    p.frameImageName = "seat_frame_default";
    p.avatarFrameImageName = "avatar_ring_default";
    return p;
  }
  static std::optional<engine::Card> card(const char* text) { return engine::Card::fromString(text); }

  void seatUser() { table->game->players[5] = player(kUserId, "me"); }
  // Puts the player at the seat index of the table model too, where the model's look-ups find
  // the player.
  void seatAt(int index, const engine::Player& p) { table->game->players[static_cast<std::size_t>(index)] = p; }

  std::shared_ptr<PokerPlayerCell> makeCell(engine::CellPosition position = engine::CellPosition::p2) {
    auto cell = ui::View::make<PokerPlayerCell>(position);
    cell->setFrame({{150, 200}, {PokerPlayerCell::kWidth, PokerPlayerCell::kHeight}});
    cell->setIsLayoutRoot(true);
    window->addSubview(cell);
    window->layoutIfNeeded();
    return cell;
  }

  // Where a view's centre lies in the cell's own space.
  static ui::Point centreIn(const ui::View& v, const ui::View& cell) {
    ui::Rect r = v.convertRectTo(v.bounds(), &cell);
    return {r.midX(), r.midY()};
  }

  std::shared_ptr<engine::ActiveTableModel> table;

 private:
  struct ConfigDir : ConfigDirTest {
    using ConfigDirTest::SetUpTestSuite;
    using ConfigDirTest::TearDownTestSuite;
  };
};

}  // namespace app::testing
