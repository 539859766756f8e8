#pragma once
// How a chat line from the table shows at the sender's seat, given the user's mute settings: a
// plain line as a text bubble; a text-bubble emoticon as its words, a sticker as its picture,
// each with its sound while its kind is shown as usual, without while muted, and not at all
// while hidden. Nothing for a sender the user muted, nor for an emoticon the session does not
// know.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/table/TableTypes.h"

namespace chat {

struct LineShowing {
  bool bubble = false;
  bool sticker = false;
  bool sound = false;
  friend bool operator==(const LineShowing&, const LineShowing&) = default;
};

LineShowing showingFor(const engine::TableChatMessage& line, engine::EmoticonMuteState gif,
                       engine::EmoticonMuteState text, bool senderMuted);

// Every emoticon has a sound of its own: the one stored with its picture, else the sound the
// session's emoticon list names, from the client's sounds (sounds/emoticons/<name>.wav). A name
// is letters a-z, digits, '_' and '-' only: whatever else the list says is not looked up. An
// emoticon without a sound plays nothing (logged).
inline constexpr std::string_view kSoundFolder = "sounds/emoticons/";
inline constexpr std::size_t kMaxSoundNameLength = 64;
bool isSoundName(std::string_view name);
// The "sound" the session's emoticon list gives the emoticon ("" for none).
std::string emoticonSoundName(int emoticonId);
// The sound file the session names for the emoticon; nothing when there is none.
std::optional<std::string> emoticonSoundPath(int emoticonId);
void playEmoticonSound(int emoticonId);

// A line that is a sticker (it has no words of its own).
bool isStickerLine(const engine::TableChatMessage& line);
// Whether the text chat lists the line: every line with words, and the stickers the session
// offers unless the user hides stickers.
bool listedInTextChat(const engine::TableChatMessage& line, engine::EmoticonMuteState gif);

}  // namespace chat
