#pragma once
// A recorded hand told again, step by step, as the messages of a table: the replayer's table
// (id -11) opens with the seats as they sat down, then every blind, action, collection, street
// and pot result follows with a pause, as the dealer would have told it. The viewer sees the
// cards the record keeps for it (its own and those shown).

#include <cstdint>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/engine/room/HandHistoryStore.h"

namespace engine::room {

struct ReplayFrame {
  double delay = 0;  // after the previous frame
  RoomEvent event;
};

std::vector<ReplayFrame> replayFrames(const HandRecord& hand, const SessionRecord& session);

}  // namespace engine::room
