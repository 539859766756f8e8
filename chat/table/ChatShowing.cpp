#include "chat/table/ChatShowing.h"

#include <algorithm>

#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SoundManager.h"

namespace chat {

using engine::EmoticonMuteState;

LineShowing showingFor(const engine::TableChatMessage& line, EmoticonMuteState gif, EmoticonMuteState text,
                       bool senderMuted) {
  if (senderMuted) return {};
  if (!line.emoticonId) return {!line.text.empty(), false, false};
  const auto emoticons = engine::SessionManager::shared().emoticons();
  auto it = std::find_if(emoticons.begin(), emoticons.end(),
                         [&](const engine::Emoticon& e) { return e.id == *line.emoticonId; });
  if (it == emoticons.end()) return {};
  const bool isSticker = it->type == "gif";
  const EmoticonMuteState state = isSticker ? gif : text;
  if (state == EmoticonMuteState::hidden) return {};
  const bool sound = state == EmoticonMuteState::shown;
  if (isSticker) return {false, true, sound};
  return {!it->text.empty(), false, sound};
}

void playEmoticonSound(int emoticonId) {
  auto local = engine::EmoticonProviderImpl::get(emoticonId);
  if (local && local->soundURL) {
    engine::SoundManager::shared().playRemoteSound(*local->soundURL);
    return;
  }
  engine::SoundManager::shared().playSound("emoticon");
}

}  // namespace chat
