#pragma once
// The view layer's window and scene operations, on the living ui::Application. Without an
// application (or before launch) they find nothing and request nothing.
//
// Windows are told apart by their sessions' user info, which the client's scene delegates
// write ("main_scene" true on the main window, "table_id" on a table window, "scene_id" on a
// window opened with a unique identifier), and by what this process opened them for.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace ui {
class Scene;
class SceneDelegate;
class SceneSession;
class ViewController;
class Window;
class WindowScene;
}  // namespace ui

namespace viewlayer {

inline constexpr const char* kGameActivityType = "game-activity";
inline constexpr const char* kTableIdKey = "table_id";
inline constexpr const char* kSceneIdKey = "scene_id";
inline constexpr const char* kMainSceneKey = "main_scene";

// The window of the scene marked as main or, when none is marked, of the first connected
// window scene. Without one the caller's place is logged.
std::shared_ptr<ui::Window> mainWindow(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                       int line = __builtin_LINE());
std::shared_ptr<ui::ViewController> mainController();
std::shared_ptr<ui::ViewController> topMostController(std::shared_ptr<ui::ViewController> controller);
// The top-most controller of the main controller: where the client presents modal screens.
std::shared_ptr<ui::ViewController> getCenterController();

// Focuses the table's window when one is open; otherwise asks for a new scene with a
// "game-activity" activity carrying "table_id".
void startSceneWith(int64_t tableId);
// Focuses the window opened for this identifier (and unique identifier, when given); otherwise
// asks for a new scene with an activity of that type whose user info is `data` plus
// "scene_id" = uniqueIdentifier.
void startOrFocusSceneWithId(const std::string& id, const std::optional<std::string>& uniqueIdentifier = std::nullopt,
                             const foundation::Json& data = foundation::Json::object());
// Ids that name what a window shows; distinct types, so a table id is never taken for a
// tournament id.
struct TableId {
  int64_t value;
};
struct TournamentId {
  int64_t value;
};
// The connected scene of a table's window (its "table_id"), or nothing.
std::shared_ptr<ui::Scene> sceneWith(TableId tableId);
// The session names `newId` as its table where it named `oldId`; a session of another table
// (or of no table) is left as it is.
void updateTableId(ui::SceneSession& session, int64_t oldId, int64_t newId);
// The connected scene of a tournament's window (its "scene_id" is the id in decimal).
std::shared_ptr<ui::Scene> sceneWith(TournamentId tournamentId);
// Destroys the session of the window opened with this unique identifier ("scene_id"); when
// there is none (already closed) it does nothing, so closing twice is harmless.
void killSceneWith(const std::string& sceneId);
void focusScene(const std::shared_ptr<ui::SceneSession>& session);
// The connected scene titled so; false when there is none.
bool focusScene(const std::string& sceneName);
// Destroys the session of every connected scene whose delegate passes the test.
void killAllScenesForDelegate(const std::function<bool(const ui::SceneDelegate&)>& isOfType);
template <class Delegate>
void killAllScenesForDelegate() {
  killAllScenesForDelegate([](const ui::SceneDelegate& d) { return dynamic_cast<const Delegate*>(&d) != nullptr; });
}
// Destroys every open session but those of scenes titled sceneName.
void clearAllButScene(const std::string& sceneName);
// Back to the start: every session but the main window's is destroyed, then the client's
// handler puts the main window back to its first screen.
void resetAppState();
void setResetAppStateHandler(std::function<void()> handler);

}  // namespace viewlayer
