#include "app/LobbyTableScenes.h"

#include "app/UserActivity.h"

namespace app {

namespace {

ui::UserActivity tableActivity(const engine::LobbyTable& table, const char* type) {
  ui::UserActivity activity(type);
  activity.userInfo = tableUserInfo(table);
  activity.targetContentIdentifier = sceneIdentifier(table);
  return activity;
}

}  // namespace

std::string sceneIdentifier(const engine::LobbyTable& table) {
  return "com.zarvo.table.sceneIdentifier-" + std::to_string(table.id);
}

foundation::Json tableUserInfo(const engine::LobbyTable& table) {
  return foundation::Json{{UserActivity::tableID, table.id}};
}

ui::UserActivity openGameViaDragNDropActivity(const engine::LobbyTable& table) {
  return tableActivity(table, UserActivity::openGameViaDragNDrop);
}

ui::UserActivity openGameViaButtonActivity(const engine::LobbyTable& table) {
  return tableActivity(table, UserActivity::openGameViaButton);
}

}  // namespace app
