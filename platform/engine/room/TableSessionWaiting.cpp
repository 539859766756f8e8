// The waiting list reaches the table's watchers as it changes: a tableChanged whose state
// carries the lobby row, where the list's names are. The other events carry no row, so a
// window would otherwise show the names it read when it joined.

#include "platform/engine/Protocol.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

namespace p = engine::protocol;
using foundation::Json;

void TableSession::announceWaitingList() {
  const Json summary = entry_.toJson(now(), shared_.wallClockAtZero);
  for (const auto& w : watchers_) {
    auto link = w.link.lock();
    if (!link) continue;
    TableSnapshot state = snapshotFor(w, TurnField::none, false);
    state.summary = summary;
    send(link, RoomEvent::push(p::kTableEvent, tableEventJson(entry_.id, "tableChanged", Json::object(), state)));
  }
}

}  // namespace engine::room
