#pragma once
// The resources folder: found once from $ZARVO_RESOURCES or by walking up from the executable to
// a folder "resources" holding the marker file ".zarvo-resources".

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class Bundle {
 public:
  static constexpr const char* kMarkerFile = ".zarvo-resources";

  explicit Bundle(std::string resourcesPath);

  static Bundle& main();
  // The resources folder for an executable in that directory, or nothing.
  static std::optional<std::string> locateResources(const std::string& executableDirectory);

  // Empty when none was found.
  const std::string& resourcesPath() const { return resourcesPath_; }

  // name may hold subfolders ("cards/ace"); ext is with or without its dot, or empty when name
  // has it. Nothing for names that climb out of the folder ("..").
  std::optional<std::string> pathForResource(std::string_view name, std::string_view ext = {}) const;
  std::optional<std::string> readResource(std::string_view name, std::string_view ext = {}) const;

 private:
  std::string resourcesPath_;
};

}  // namespace foundation
