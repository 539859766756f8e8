/*
 * Passes room messages, wrapped as calls, to the registered delegates on the main thread. The list
 * holds weak references, so registering does not keep a delegate alive. It has no lock of its own;
 * dispatch moves to the main loop before reading it.
 */
#include "platform/engine/table/PokerGameHandleDelegate.h"

#include "platform/runloop/RunLoop.h"

namespace engine {

ServerMessageHandler& ServerMessageHandler::shared() {
  static ServerMessageHandler instance;
  return instance;
}

void ServerMessageHandler::addDelegate(const std::shared_ptr<PokerGameHandleDelegate>& delegate) {
  if (!delegate) return;
  // Dead entries go first because a new delegate may be allocated at a dead one's address and
  // would then be taken for a duplicate below.
  std::erase_if(entries_, [](const auto& e) { return e->removed || e->delegate.expired(); });
  for (const auto& e : entries_)
    if (e->address == delegate.get()) return;
  auto entry = std::make_shared<Entry>();
  entry->delegate = delegate;
  entry->address = delegate.get();
  entries_.push_back(std::move(entry));
}

void ServerMessageHandler::removeDelegate(const PokerGameHandleDelegate* delegate) {
  // Marking comes before erasing: a dispatch under way walks its own copy of the list but shares
  // the entries, so the mark is what it sees.
  for (auto& e : entries_)
    if (e->address == delegate) e->removed = true;
  std::erase_if(entries_, [delegate](const auto& e) { return e->address == delegate; });
}

std::size_t ServerMessageHandler::delegateCount() const {
  std::size_t n = 0;
  for (const auto& e : entries_)
    if (!e->removed && !e->delegate.expired()) ++n;
  return n;
}

void ServerMessageHandler::dispatch(Call call, std::optional<int64_t> tableID) {
  auto& loop = runloop::RunLoop::main();
  if (loop.isMainThread()) {
    // On the main thread the delegates have run by the time this returns; from another thread the
    // call is only queued.
    dispatchOnMain(call, tableID);
    return;
  }
  loop.async([call = std::move(call), tableID] { ServerMessageHandler::shared().dispatchOnMain(call, tableID); });
}

void ServerMessageHandler::dispatchOnMain(const Call& call, std::optional<int64_t> tableID) {
  // The list as it stands; an entry removed meanwhile is marked and skipped.
  auto entries = entries_;
  for (const auto& e : entries) {
    if (e->removed) continue;
    // The locked pointer keeps the delegate alive through its call, even if that call drops the
    // last other reference.
    auto delegate = e->delegate.lock();
    if (!delegate) continue;
    // A message for table 7 reaches delegates showing table 7 and those that name no table; a
    // message without a table reaches all live ones.
    if (tableID) {
      auto shown = delegate->delegateTableID();
      if (shown && *shown != *tableID) continue;
    }
    call(*delegate);
  }
}

void ServerMessageHandler::removeAllForTesting() {
  for (auto& e : entries_) e->removed = true;
  entries_.clear();
}

}  // namespace engine
