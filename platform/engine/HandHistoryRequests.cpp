// The socket's hand-history requests.

#include <optional>
#include <vector>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Log.h"

namespace engine {

namespace hp = protocol::history;

void Socket::getHandHistory() {
  request(hp::kRecent, Json::object(), [](RoomEvent&& r) {
    if (!r.ok()) {
      foundation::logWarning("socket", "the hand history was refused: {}", r.error ? r.error->code : "");
      return;
    }
    std::vector<Json> hands;
    for (auto& j : foundation::jsonArray(r.payload, hp::kHandsList))
      if (j.is_object()) hands.push_back(std::move(j));
    postNotification(NotificationNames::handHistoryReceived, std::move(hands));
  });
}

void Socket::getReplayerForHand(int64_t handId) {
  request(hp::kReplay, Json{{hp::kHandId, handId}}, [handId](RoomEvent&& r) {
    std::optional<std::vector<HandReplayPlayer::Frame>> frames;
    if (r.ok()) {
      frames = HandReplayPlayer::framesFromJson(r.payload);
      if (frames) {
        auto player = HandReplayPlayer::make(handId, std::move(*frames));
        TableManager::shared().setReplayer(player);
        player->begin();
        return;
      }
      foundation::logWarning("socket", "the replay of hand {} came without its frames", handId);
    }
    // The player asked for this hand: say why it does not come.
    bool unknown = r.error && r.error->code == protocol::error::kNotFound;
    std::string text =
        filled(clean(unknown ? "TEXT.HAND_NOT_FOUND" : "TEXT.HAND_REPLAY_FAILED"), "%lld", std::to_string(handId));
    foundation::logWarning("socket", "the replay of hand {} was refused: {}", handId, r.error ? r.error->code : "");
    UIMessageDisplayer::shared().showPopupWithTitle(clean("BUTTON.HANDHISTORY"), text,
                                                    MessageAction{clean("TITLE.OK"), false, {}}, false);
  });
}

}  // namespace engine
