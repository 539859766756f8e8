#include "platform/engine/LobbyManager.h"

#include <atomic>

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
  return it == index_.end() ? nullptr : &tables_[it->second];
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
  return awaited_;
}

void LobbyManager::requestFailed(uint64_t generation) {
  if (generation != awaited_) return;
  awaited_ = 0;
  heldUpdates_.clear();
}

void LobbyManager::tablesReceived(Json answer, uint64_t generation) {
  if (generation != awaited_) return;  // a newer request is on its way
  double now = runloop::RunLoop::main().now();
  const Json* rows = foundation::jsonMember(answer, f::kTables);
  std::size_t count = rows && rows->is_array() ? rows->size() : 0;
  if (count < workerThreshold) {
    std::size_t skipped = 0;
    auto tables = decode(answer, now, &skipped);
    land(std::move(tables), generation, skipped);
    return;
  }
  reapWorkers(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([answer = std::move(answer), now, generation, done]() mutable {
    std::size_t skipped = 0;
    auto tables = decode(answer, now, &skipped);
    answer = Json();  // the big tree is freed here, not on the main thread
    runloop::RunLoop::main().async([tables = std::move(tables), generation, skipped]() mutable {
      LobbyManager::shared().land(std::move(tables), generation, skipped);
    });
    done->store(true);
  });
  workers_.push_back(Worker{std::move(worker), std::move(done)});
}

void LobbyManager::land(std::vector<LobbyTable> tables, uint64_t generation, std::size_t skipped) {
  if (generation != awaited_) return;
  if (skipped > 0) foundation::logWarning("lobby", "skipped {} malformed lobby rows", skipped);
  // Local state (live seats, standings) of entries still listed survives a new answer.
  std::unordered_map<int64_t, std::size_t> oldIndex = std::move(index_);
  std::vector<LobbyTable> old = std::move(tables_);
  tables_ = std::move(tables);
  for (auto& t : tables_) {
    auto it = oldIndex.find(t.id);
    if (it == oldIndex.end()) continue;
    const LobbyTable& before = old[it->second];
    if (!t.liveLobbyRingSelected) t.liveLobbyRingSelected = before.liveLobbyRingSelected;
    if (!t.tournamentInfo) t.tournamentInfo = before.tournamentInfo;
  }
  reindex();
  awaited_ = 0;
  auto held = std::move(heldUpdates_);
  heldUpdates_.clear();
  for (const auto& rows : held) applyRows(rows);
  postNotification(NotificationNames::lobbyTablesChanged);
}

void LobbyManager::reindex() {
  index_.clear();
  index_.reserve(tables_.size());
  for (std::size_t i = 0; i < tables_.size(); ++i) index_[tables_[i].id] = i;
}

bool LobbyManager::applyRows(const Json& rows) {
  double now = runloop::RunLoop::main().now();
  bool any = false;
  for (const auto& row : rows) {
    auto t = row.is_object() ? LobbyTable::fromJson(row, now) : std::nullopt;
    if (!t) {
      foundation::logWarning("lobby", "ignored a malformed live lobby row");
      continue;
    }
    auto it = index_.find(t->id);
    if (it == index_.end()) continue;  // not in the list the user looks at
    t->takeLocalStateFrom(tables_[it->second], row);
    tables_[it->second] = std::move(*t);
    any = true;
  }
  return any;
}

void LobbyManager::ringUpdated(const Json& payload) {
  const Json* rows = foundation::jsonMember(payload, f::kTables);
  if (!rows || !rows->is_array()) {
    foundation::logWarning("lobby", "malformed ring update: {}", payload.dump().substr(0, 200));
    return;
  }
  if (awaited_ != 0) heldUpdates_.push_back(*rows);
  if (applyRows(*rows)) postNotification(NotificationNames::liveLobbyRingUpdated);
}

void LobbyManager::tournamentsUpdated(const Json& payload) {
  const Json* rows = foundation::jsonMember(payload, f::kTournaments);
  if (!rows || !rows->is_array()) {
    foundation::logWarning("lobby", "malformed tournament update: {}", payload.dump().substr(0, 200));
    return;
  }
  if (awaited_ != 0) heldUpdates_.push_back(*rows);
  if (applyRows(*rows)) postNotification(NotificationNames::liveLobbyTournamentUpdated);
}

void LobbyManager::ringSelected(const Json& payload) {
  auto live = LiveLobbyRingSelected::fromJson(payload);
  if (!live) {
    foundation::logWarning("lobby", "malformed selected-table seats: {}", payload.dump().substr(0, 200));
    return;
  }
  if (auto it = index_.find(live->tableID); it != index_.end()) {
    tables_[it->second].liveLobbyRingSelected = *live;
    tables_[it->second].seatedPlayers = live->getTotalPlayersSitting();
  }
  postNotification(NotificationNames::liveLobbyRingSelectedUpdated, *live);
}

void LobbyManager::tournamentInfoReceived(const TournamentInfo& info) {
  if (auto it = index_.find(info.id); it != index_.end()) tables_[it->second].tournamentInfo = info;
}

bool LobbyManager::updateTournament(int64_t id, const std::function<void(LobbyTable&)>& change) {
  auto it = index_.find(id);
  if (it == index_.end() || !tables_[it->second].isTournament()) return false;
  change(tables_[it->second]);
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
  awaited_ = 0;
  heldUpdates_.clear();
  workerThreshold = 1000;
}

}  // namespace engine
