#include "ui/ResourcePaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ui {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string findRoot() {
  if (const char* env = std::getenv("ZARVO_RESOURCES"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path().parent_path() / "resources";
    if (isDirectory(beside)) return beside.string();
  }
  // This file sits at platform/ui/ in the source tree.
  fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources";
  return source.lexically_normal().string();
}

}  // namespace

const std::string& resourcesRoot() {
  static const std::string root = findRoot();
  return root;
}

std::optional<std::string> resourcePath(const std::string& relative) {
  fs::path p = fs::path(resourcesRoot()) / relative;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  return p.string();
}

}  // namespace ui
