#include "app/tour/ChatTour.h"

#include <memory>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "chat/table/ChatTabView.h"
#include "chat/table/MessageBubbles.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableChat.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"

namespace app {

namespace {

using tour::advanceUntil;
using tour::findView;

// Some lines of the dealer's are out and the board is dealt: the history has something to show.
bool handUnderWay(int64_t tableId) {
  auto table = engine::TableManager::shared().table(tableId);
  return table && table->game && table->game->publicCards.size() >= 3 && table->dealerChatItems.size() >= 6;
}

}  // namespace

bool tourTableChat(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  net::testing::MainContextPump pump;
  engine::room::RoomConfig config;
  config.seed = 515151;
  tour::LiveRoom live(config, "the table chat");
  if (!live.loggedIn()) return false;
  tour::TourApplication application("zarvo-tour-chat");
  // No bot chatter until the user's own line is on screen.
  live.room().dealer().timing().botChatChance = 0;

  const engine::room::LobbyEntry* entry = nullptr;
  for (const auto& e : live.room().lobby().entries())
    if (e.seats == 6 && engine::room::TableSession::deals(e) && engine::room::chatAllowedAt(e) && e.minBuyIn > 0 &&
        e.seated() >= 3 && e.seated() < e.seats && e.password.empty()) {
      entry = &e;
      break;
    }
  if (!entry) {
    foundation::logError("tour", "no cash table with chat for the chat tour");
    return false;
  }
  const int64_t id = entry->id;
  engine::TableManager::shared().openTable(id)->summary.name = entry->name;
  viewlayer::startSceneWith(id);
  advanceUntil([&] { return engine::TableManager::shared().table(id)->game.has_value(); }, 5);
  auto window = tour::newestTableWindow(*application);
  if (!window || !advanceUntil([&] { return handUnderWay(id); }, 600)) {
    foundation::logError("tour", "table {} did not reach a hand for the chat tour", id);
    return false;
  }
  pump.until([] { return webimage::ImageManager::shared().runningLoads() == 0; }, 5);
  window->layoutPass();
  bool ok = shoot(*window, "table-chat-open");

  // The bots chat after the hand: the first line with words shows in a bubble beside its seat.
  auto table = engine::TableManager::shared().table(id);
  live.room().dealer().timing().botChatChance = 1;
  const bool said = advanceUntil(
      [&] { return table && !table->chatMessages.empty() && !table->chatMessages.back().text.empty(); }, 300);
  if (!said) foundation::logError("tour", "no bot said anything at table {}", id);
  loop.advance(0.5);  // faded in
  window->layoutPass();
  ok = said && shoot(*window, "table-chat-bubble") && ok;
  live.room().dealer().timing().botChatChance = 0;

  // The sticker picker.
  if (auto panel = findView<chat::ChatTabView>(window)) {
    for (const auto& item : panel->items())
      if (item.icon == "icon_sticker_active") panel->selectTab(item.view->tag());
    loop.advance(0.5);
    window->layoutPass();
    ok = shoot(*window, "table-emoticon-picker") && ok;
    // The panel closed: the chat button stands in its place and counts what the bots say.
    if (panel->onClose) panel->onClose();
    table->unreadChatCount = 0;
    live.room().dealer().timing().botChatChance = 1;
    const bool counted = advanceUntil([&] { return table && table->unreadChatCount >= 2; }, 300);
    live.room().dealer().timing().botChatChance = 0;
    if (!counted) foundation::logError("tour", "the bots at table {} did not chat while the panel was closed", id);
    loop.advance(3.0);  // the bubbles gone
    window->layoutPass();
    ok = counted && shoot(*window, "table-chat-unread") && ok;
  } else {
    foundation::logError("tour", "the table window has no chat panel");
    ok = false;
  }
  return ok;
}

}  // namespace app
