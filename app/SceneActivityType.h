#pragma once
// What a scene session is for, as kept under the session user-info key "type".

#include <optional>
#include <string_view>

namespace app {

enum class SceneActivityType { application, gameActivity };

inline constexpr const char* kSceneTypeKey = "type";

constexpr std::string_view rawValue(SceneActivityType type) {
  return type == SceneActivityType::gameActivity ? "game-activity" : "application";
}

// Any other text (an auxiliary window's identifier, for instance) is no case.
constexpr std::optional<SceneActivityType> sceneActivityType(std::string_view raw) {
  if (raw == "application") return SceneActivityType::application;
  if (raw == "game-activity") return SceneActivityType::gameActivity;
  return std::nullopt;
}

}  // namespace app
