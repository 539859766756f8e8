#pragma once
// The chat pages' tests: a window on virtual time, the engine's socket recording what is sent,
// the session's chat flags and emoticons, and a table model with seated players. The standard
// preferences (the mute choices) live in a folder of the test process's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/RecordingTransport.h"

namespace chat::testing {

class ChatTableTest : public app::testing::ComponentWindowTest {
 protected:
  static constexpr int64_t kTableID = 31;

  static std::filesystem::path configDir() {
    return std::filesystem::temp_directory_path() / ("zarvo-chat-test-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    std::filesystem::remove_all(configDir());
    std::filesystem::create_directories(configDir());
    ::setenv("ZARVO_CONFIG_DIR", configDir().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configDir()); }

  ChatTableTest() {
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(transport);
    engine::SessionManager::shared().resetForTesting();
    engine::TableManager::shared().clear();
    setSession(true, true, true);
    auto prefs = engine::EnginePreferences::standard();
    prefs.setEmoticonGifMuteState(engine::EmoticonMuteState::shown);
    prefs.setEmoticonTextMuteState(engine::EmoticonMuteState::shown);
    table = engine::TableManager::shared().openTable(kTableID);
    table->game.emplace(kTableID);
    table->game->players.resize(6);
    seatPlayer(1, 501, "Ana");
    seatPlayer(4, 504, "Bo");
  }
  ~ChatTableTest() override {
    engine::TableManager::shared().clear();
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
  }

  void seatPlayer(int seat, int64_t id, std::string name) {
    table->game->players[static_cast<std::size_t>(seat)].id = id;
    table->game->players[static_cast<std::size_t>(seat)].name = std::move(name);
  }

  // Two stickers, two text bubbles, and one of each that is not on offer (status 1), each with
  // the name of a sound the resources hold.
  static void setSession(bool text, bool gif, bool bubbles) {
    using foundation::Json;
    Json emoticons = Json::array(
        {Json{{"id", 1}, {"type", "gif"}, {"text", ""}, {"status", 0}, {"sound", "sticker_smile"}},
         Json{{"id", 2}, {"type", "gif"}, {"text", ""}, {"status", 0}, {"sound", "sticker_sad"}},
         Json{{"id", 3}, {"type", "gif"}, {"text", ""}, {"status", 1}, {"sound", "sticker_cool"}},
         Json{{"id", 101}, {"type", "text"}, {"text", "Nice hand!"}, {"status", 0}, {"sound", "bubble_nice_hand"}},
         Json{{"id", 102}, {"type", "text"}, {"text", "GG"}, {"status", 0}, {"sound", "bubble_gg"}},
         Json{{"id", 103}, {"type", "text"}, {"text", "Old"}, {"status", 2}, {"sound", "bubble_thanks"}}});
    setSession(text, gif, bubbles, std::move(emoticons));
  }
  static void setSession(bool text, bool gif, bool bubbles, foundation::Json emoticons) {
    using foundation::Json;
    engine::SessionManager::shared().setSetting(engine::Setting::fromJson(Json{{"textChatEnabled", text},
                                                                               {"gifEmoticonsEnabled", gif},
                                                                               {"textBubbleEmoticonsEnabled", bubbles},
                                                                               {"emoticons", emoticons}}));
  }

  // What the socket sent: "name payload" each.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& r : transport->sent) out.push_back(r.name + " " + r.payload.dump());
    return out;
  }

  std::shared_ptr<engine::CurrentTableProvider> provider = std::make_shared<engine::CurrentTableProvider>(kTableID);
  std::shared_ptr<app::testing::RecordingTransport> transport = std::make_shared<app::testing::RecordingTransport>();
  std::shared_ptr<engine::ActiveTableModel> table;
};

}  // namespace chat::testing
