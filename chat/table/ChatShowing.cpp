#include "chat/table/ChatShowing.h"

#include <algorithm>

#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace chat {

using engine::EmoticonMuteState;

namespace {
const engine::Emoticon* sessionEmoticon(const std::vector<engine::Emoticon>& emoticons, int id) {
  auto it = std::find_if(emoticons.begin(), emoticons.end(), [id](const engine::Emoticon& e) { return e.id == id; });
  return it == emoticons.end() ? nullptr : &*it;
}
}  // namespace

bool isStickerLine(const engine::TableChatMessage& line) { return line.emoticonId && line.text.empty(); }

bool listedInTextChat(const engine::TableChatMessage& line, EmoticonMuteState gif) {
  if (!isStickerLine(line)) return !line.text.empty();
  if (gif == EmoticonMuteState::hidden) return false;
  const auto emoticons = engine::SessionManager::shared().emoticons();
  const engine::Emoticon* e = sessionEmoticon(emoticons, *line.emoticonId);
  return e && e->type == "gif";
}

LineShowing showingFor(const engine::TableChatMessage& line, EmoticonMuteState gif, EmoticonMuteState text,
                       bool senderMuted) {
  if (senderMuted) return {};
  if (!line.emoticonId) return {!line.text.empty(), false, false};
  const auto emoticons = engine::SessionManager::shared().emoticons();
  const engine::Emoticon* it = sessionEmoticon(emoticons, *line.emoticonId);
  if (!it) return {};
  const bool isSticker = it->type == "gif";
  const EmoticonMuteState state = isSticker ? gif : text;
  if (state == EmoticonMuteState::hidden) return {};
  const bool sound = state == EmoticonMuteState::shown;
  if (isSticker) return {false, true, sound};
  return {!it->text.empty(), false, sound};
}

std::string emoticonSoundName(int emoticonId) {
  const auto& setting = engine::SessionManager::shared().setting();
  if (!setting) return {};
  const foundation::Json* list = foundation::jsonMember(setting->raw, "emoticons");
  if (!list || !list->is_array()) return {};
  for (const auto& e : *list)
    if (e.is_object() && foundation::jsonOptionalInt(e, "id") == emoticonId) return foundation::jsonString(e, "sound");
  return {};
}

std::optional<std::string> emoticonSoundPath(int emoticonId) {
  const std::string name = emoticonSoundName(emoticonId);
  if (!isSoundName(name)) return std::nullopt;
  return foundation::Bundle::main().pathForResource(std::string(kSoundFolder) + name, "wav");
}

bool isSoundName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSoundNameLength) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
}

void playEmoticonSound(int emoticonId) {
  auto local = engine::EmoticonProviderImpl::get(emoticonId);
  if (local && local->soundURL) {
    engine::SoundManager::shared().playRemoteSound(*local->soundURL);
    return;
  }
  if (auto path = emoticonSoundPath(emoticonId)) {
    engine::SoundManager::shared().playRemoteSound("file://" + *path);
    return;
  }
  foundation::logWarning("chat", "Not downloaded sound for emoticon: {}", emoticonId);
}

}  // namespace chat
