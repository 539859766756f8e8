#pragma once
// How a chat line from the table shows at the sender's seat, given the user's mute settings: a
// plain line as a text bubble; a text-bubble emoticon as its words, a sticker as its picture,
// each with its sound while its kind is shown as usual, without while muted, and not at all
// while hidden. Nothing for a sender the user muted, nor for an emoticon the session does not
// know.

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

// The sound of an emoticon arriving (the emoticon's own where the client has one).
void playEmoticonSound(int emoticonId);

}  // namespace chat
