#include "platform/engine/LobbyManager.h"

#include <atomic>

#include "platform/engine/LiveLobbyUpdates.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace f = protocol::field;
using foundation::Json;

LobbyManager& LobbyManager::shared() {
  static LobbyManager instance;
  return instance;
}

LobbyManager::~LobbyManager() { reapWorkers(true); }

const LobbyTable* LobbyManager::table(int64_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : tables_[it->second].get();
}

LobbyRow LobbyManager::row(int64_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : tables_[it->second];
}

void LobbyManager::clear() {
  tables_.clear();
  index_.clear();
  heldUpdates_.clear();
  seq_.reset();
  ++version_;
}

void LobbyManager::change(std::size_t i, const std::function<void(LobbyTable&)>& edit) {
  auto copy = std::make_shared<LobbyTable>(*tables_[i]);
  edit(*copy);
  tables_[i] = std::move(copy);
  ++version_;
}

void LobbyManager::postLive(const LobbyRows& changed) {
  for (const auto& row : changed) {
    if (row->isTournament())
      postNotification(NotificationNames::liveLobbyTournamentUpdated, LiveLobbyTournament::of(*row));
    else
      postNotification(NotificationNames::liveLobbyRingUpdated, LiveLobbyRing::of(*row));
  }
}

std::vector<LobbyTable> LobbyManager::decode(const Json& answer, double now, std::size_t* skipped) {
  std::vector<LobbyTable> out;
  std::size_t bad = 0;
  const Json* rows = foundation::jsonMember(answer, f::kTables);
  if (rows && rows->is_array()) {
    out.reserve(rows->size());
    for (const auto& row : *rows) {
      if (auto t = row.is_object() ? LobbyTable::fromJson(row, now) : std::nullopt) {
        out.push_back(std::move(*t));
      } else {
        ++bad;
      }
    }
  } else {
    bad = 1;  // the answer itself is malformed
  }
  if (skipped) *skipped = bad;
  return out;
}

uint64_t LobbyManager::requestSent() {
  awaited_ = ++generation_;
  if (onLoadingChanged) onLoadingChanged(true);
  return awaited_;
}

void LobbyManager::requestFailed(uint64_t generation) {
  if (generation != awaited_) return;
  awaited_ = 0;
  if (onLoadingChanged) onLoadingChanged(false);
  heldUpdates_.clear();
  // The list stays as it was; later deltas no longer follow it, so they ask again.
  heldDeltas_.clear();
  seq_.reset();
}

void LobbyManager::tablesReceived(Json answer, uint64_t generation) {
  if (generation != awaited_) return;  // a newer request is on its way
  double now = runloop::RunLoop::main().now();
  const Json* rows = foundation::jsonMember(answer, f::kTables);
  std::size_t count = rows && rows->is_array() ? rows->size() : 0;
  std::optional<uint64_t> seq;
  if (auto s = foundation::jsonOptionalInt(answer, f::kSeq); s && *s >= 0) seq = static_cast<uint64_t>(*s);
  if (count < workerThreshold) {
    std::size_t skipped = 0;
    auto tables = decode(answer, now, &skipped);
    land(std::move(tables), generation, skipped, seq);
    return;
  }
  reapWorkers(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([answer = std::move(answer), now, generation, seq, done]() mutable {
    std::size_t skipped = 0;
    auto tables = decode(answer, now, &skipped);
    answer = Json();  // the big tree is freed here, not on the main thread
    runloop::RunLoop::main().async([tables = std::move(tables), generation, skipped, seq]() mutable {
      LobbyManager::shared().land(std::move(tables), generation, skipped, seq);
    });
    done->store(true);
  });
  workers_.push_back(Worker{std::move(worker), std::move(done)});
}

void LobbyManager::land(std::vector<LobbyTable> tables, uint64_t generation, std::size_t skipped,
                        std::optional<uint64_t> seq) {
  if (generation != awaited_) return;
  if (skipped > 0) foundation::logWarning("lobby", "skipped {} malformed lobby rows", skipped);
  // Local state (live seats, standings) of entries still listed survives a new answer.
  std::unordered_map<int64_t, std::size_t> oldIndex = std::move(index_);
  LobbyRows old = std::move(tables_);
  tables_.clear();
  tables_.reserve(tables.size());
  for (auto& t : tables) {
    if (auto it = oldIndex.find(t.id); it != oldIndex.end()) {
      const LobbyTable& before = *old[it->second];
      if (!t.liveLobbyRingSelected) t.liveLobbyRingSelected = before.liveLobbyRingSelected;
      if (!t.tournamentInfo) t.tournamentInfo = before.tournamentInfo;
    }
    tables_.push_back(std::make_shared<const LobbyTable>(std::move(t)));
  }
  ++version_;
  reindex();
  awaited_ = 0;
  if (onLoadingChanged) onLoadingChanged(false);
  auto held = std::move(heldUpdates_);
  heldUpdates_.clear();
  for (const auto& rows : held) applyRows(rows);
  seq_ = seq;
  auto deltas = std::move(heldDeltas_);
  heldDeltas_.clear();
  bool bad = false;
  for (const auto& delta : deltas)
    if (!bad && applyDelta(delta) == DeltaResult::bad) bad = true;
  postNotification(NotificationNames::lobbyTablesChanged);
  if (bad) resync("a delta held for the new list does not follow it");
}

void LobbyManager::reindex() {
  index_.clear();
  index_.reserve(tables_.size());
  for (std::size_t i = 0; i < tables_.size(); ++i) index_[tables_[i]->id] = i;
}

LobbyRows LobbyManager::applyRows(const Json& rows) {
  double now = runloop::RunLoop::main().now();
  LobbyRows changed;
  for (const auto& row : rows) {
    auto t = row.is_object() ? LobbyTable::fromJson(row, now) : std::nullopt;
    if (!t) {
      foundation::logWarning("lobby", "ignored a malformed live lobby row");
      continue;
    }
    auto it = index_.find(t->id);
    if (it == index_.end()) continue;  // not in the list the user looks at
    t->takeLocalStateFrom(*tables_[it->second], row);
    tables_[it->second] = std::make_shared<const LobbyTable>(std::move(*t));
    changed.push_back(tables_[it->second]);
  }
  if (!changed.empty()) ++version_;
  return changed;
}

void LobbyManager::ringUpdated(const Json& payload) {
  const Json* rows = foundation::jsonMember(payload, f::kTables);
  if (!rows || !rows->is_array()) {
    foundation::logWarning("lobby", "malformed ring update: {}", payload.dump().substr(0, 200));
    return;
  }
  if (awaited_ != 0) heldUpdates_.push_back(*rows);
  postLive(applyRows(*rows));
}

void LobbyManager::tournamentsUpdated(const Json& payload) {
  const Json* rows = foundation::jsonMember(payload, f::kTournaments);
  if (!rows || !rows->is_array()) {
    foundation::logWarning("lobby", "malformed tournament update: {}", payload.dump().substr(0, 200));
    return;
  }
  if (awaited_ != 0) heldUpdates_.push_back(*rows);
  postLive(applyRows(*rows));
}

namespace {

struct DeltaRows {
  std::vector<LobbyTable> added, changed;
  std::vector<const Json*> changedJson;
  std::vector<int64_t> removed;
};

// The whole delta parsed, or nothing: one bad part refuses all of it.
std::optional<DeltaRows> parseDelta(const Json& payload, double now) {
  DeltaRows out;
  auto rows = [&](const char* key, std::vector<LobbyTable>& into, std::vector<const Json*>* json) {
    const Json* list = foundation::jsonMember(payload, key);
    if (!list) return true;  // an empty part may be left out
    if (!list->is_array()) return false;
    for (const auto& row : *list) {
      auto t = row.is_object() ? LobbyTable::fromJson(row, now) : std::nullopt;
      if (!t) return false;
      into.push_back(std::move(*t));
      if (json) json->push_back(&row);
    }
    return true;
  };
  if (!rows(f::kAdded, out.added, nullptr) || !rows(f::kChanged, out.changed, &out.changedJson)) return std::nullopt;
  if (const Json* removed = foundation::jsonMember(payload, f::kRemoved)) {
    if (!removed->is_array()) return std::nullopt;
    for (const auto& id : *removed) {
      auto v = foundation::jsonAsInt(id);
      if (!v) return std::nullopt;
      out.removed.push_back(*v);
    }
  }
  return out;
}

}  // namespace

LobbyManager::DeltaResult LobbyManager::applyDelta(const Json& payload) {
  auto seq = foundation::jsonOptionalInt(payload, f::kSeq);
  if (!payload.is_object() || !seq || *seq < 0) return DeltaResult::bad;
  if (!seq_) return DeltaResult::bad;                                   // no list it could follow
  if (static_cast<uint64_t>(*seq) <= *seq_) return DeltaResult::stale;  // the list already has it
  if (static_cast<uint64_t>(*seq) != *seq_ + 1) return DeltaResult::bad;
  auto delta = parseDelta(payload, runloop::RunLoop::main().now());
  if (!delta) return DeltaResult::bad;

  // Checked against the list before anything changes: every changed or removed row is listed,
  // no added row is, and no row is named twice.
  std::unordered_map<int64_t, int> named;
  for (const auto& t : delta->changed)
    if (!index_.count(t.id) || named[t.id]++) return DeltaResult::bad;
  for (auto id : delta->removed)
    if (!index_.count(id) || named[id]++) return DeltaResult::bad;
  for (const auto& t : delta->added)
    if (index_.count(t.id) || named[t.id]++) return DeltaResult::bad;

  LobbyRows changed;
  for (std::size_t i = 0; i < delta->changed.size(); ++i) {
    auto& t = delta->changed[i];
    LobbyRow& old = tables_[index_.at(t.id)];
    t.takeLocalStateFrom(*old, *delta->changedJson[i]);
    old = std::make_shared<const LobbyTable>(std::move(t));
    changed.push_back(old);
  }
  if (!delta->removed.empty()) {
    std::unordered_map<int64_t, bool> gone;
    for (auto id : delta->removed) gone[id] = true;
    std::erase_if(tables_, [&gone](const LobbyRow& t) { return gone.count(t->id) > 0; });
  }
  for (auto& t : delta->added) tables_.push_back(std::make_shared<const LobbyTable>(std::move(t)));
  const bool listChanged = !delta->removed.empty() || !delta->added.empty();
  if (listChanged) reindex();
  ++version_;
  seq_ = static_cast<uint64_t>(*seq);
  if (listChanged) postNotification(NotificationNames::lobbyTablesChanged);
  postLive(changed);
  return DeltaResult::applied;
}

void LobbyManager::deltaReceived(const Json& payload) {
  if (awaited_ != 0) {
    // Numbered against the answer on its way: applied when it lands.
    heldDeltas_.push_back(payload);
    return;
  }
  if (applyDelta(payload) == DeltaResult::bad) resync("a lobby delta does not fit the list");
}

void LobbyManager::resync(const char* why) {
  foundation::logWarning("lobby", "{}; asking for the whole list again", why);
  seq_.reset();
  // A copy: the request it sends sets a new callback, which would end this one mid-call.
  if (auto again = onResyncNeeded) again();
}

void LobbyManager::ringSelected(const Json& payload) {
  auto live = LiveLobbyRingSelected::fromJson(payload);
  if (!live) {
    foundation::logWarning("lobby", "malformed selected-table seats: {}", payload.dump().substr(0, 200));
    return;
  }
  if (auto it = index_.find(live->tableID); it != index_.end()) {
    change(it->second, [&live](LobbyTable& t) {
      t.liveLobbyRingSelected = *live;
      t.seatedPlayers = live->getTotalPlayersSitting();
    });
  }
  postNotification(NotificationNames::liveLobbyRingSelectedUpdated, *live);
}

void LobbyManager::tournamentInfoReceived(const TournamentInfo& info) {
  if (auto it = index_.find(info.id); it != index_.end())
    change(it->second, [&info](LobbyTable& t) { t.tournamentInfo = info; });
}

bool LobbyManager::updateTournament(int64_t id, const std::function<void(LobbyTable&)>& edit) {
  auto it = index_.find(id);
  if (it == index_.end() || !tables_[it->second]->isTournament()) return false;
  change(it->second, edit);
  return true;
}

void LobbyManager::reapWorkers(bool all) {
  std::erase_if(workers_, [all](Worker& w) {
    if (!all && !w.done->load()) return false;
    if (w.thread.joinable()) w.thread.join();
    return true;
  });
}

void LobbyManager::joinWorkersForTesting() { reapWorkers(true); }

void LobbyManager::resetForTesting() {
  reapWorkers(true);
  tables_.clear();
  index_.clear();
  ++version_;
  awaited_ = 0;
  heldUpdates_.clear();
  heldDeltas_.clear();
  seq_.reset();
  onResyncNeeded = nullptr;
  onLoadingChanged = nullptr;
  workerThreshold = 1000;
}

}  // namespace engine
