/*
 * Gives a tour run its own temporary folder by pointing two environment variables into it. The
 * constructor makes the folder and point() records each variable's former value before changing
 * it; the destructor replays those records, then deletes the folder. When no folder could be made,
 * nothing is redirected and inForce() is false.
 */
#include "app/tour/PrivateStores.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

namespace app::tour {

std::filesystem::path makeRunFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  if (ec) {
    foundation::logError("tour", "no temporary directory for {}: {}", prefix, ec.message());
    return {};
  }
  std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern holds the real path once it succeeds.
  if (!::mkdtemp(pattern.data())) {
    foundation::logError("tour", "cannot make a folder from {}: {}", pattern, std::strerror(errno));
    return {};
  }
  return pattern;
}

PrivateStores::PrivateStores() {
  directory_ = makeRunFolder("zarvo-tour");
  if (directory_.empty()) return;
  point("ZARVO_CONFIG_DIR", directory_ / "config");
  point("XDG_CACHE_HOME", directory_ / "cache");
}

PrivateStores::~PrivateStores() {
  // Newest first, so a variable recorded twice would end at its oldest value. A nullopt marks one
  // that was not set, which is removed again rather than left empty.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->value)
      ::setenv(it->name.c_str(), it->value->c_str(), 1);
    else
      ::unsetenv(it->name.c_str());
  }
  if (directory_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(directory_, ec);
  if (ec)
    foundation::logWarning("tour", "cannot remove the tour's stores in {}: {}", directory_.string(), ec.message());
}

void PrivateStores::point(const char* name, const std::filesystem::path& to) {
  const char* old = std::getenv(name);
  saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  ::setenv(name, to.c_str(), 1);
}

bool PrivateStores::inForce() const {
  if (directory_.empty()) return false;
  const std::filesystem::path file = foundation::Preferences::standard().filePath();
  return file.parent_path() == directory_ / "config";
}

}  // namespace app::tour
