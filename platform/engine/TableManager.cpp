#include "engine/TableManager.h"

#include "engine/Notification.h"

namespace engine {

TableManager& TableManager::shared() {
  static TableManager instance;
  return instance;
}

void TableManager::addTable(TableModel table) {
  int64_t id = table.tableId;
  tables_[id] = std::move(table);
  postNotification(NotificationNames::activeTablesChanged);
}

const TableModel* TableManager::table(int64_t tableId) const {
  auto it = tables_.find(tableId);
  return it == tables_.end() ? nullptr : &it->second;
}

const TableModel* TableManager::tableForTournament(int64_t tournamentId) const {
  for (const auto& [id, t] : tables_)
    if (t.tournamentId == tournamentId) return &t;
  return nullptr;
}

void TableManager::removeTable(int64_t tableId) {
  if (tables_.erase(tableId)) postNotification(NotificationNames::activeTablesChanged);
}

bool TableManager::setBattleship(int64_t tableId, BattleshipState state) {
  auto it = tables_.find(tableId);
  if (it == tables_.end()) return false;
  it->second.battleship = std::move(state);
  return true;
}

std::vector<int64_t> TableManager::tableIds() const {
  std::vector<int64_t> ids;
  for (const auto& [id, t] : tables_) ids.push_back(id);
  return ids;
}

void TableManager::clear() {
  tables_.clear();
  inBackground_ = false;
  lastAwaySeconds_.reset();
}

}  // namespace engine
