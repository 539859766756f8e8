#include "platform/engine/EmoticonProviderImpl.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Bundle.h"

namespace engine {

EmoticonProviderImpl& EmoticonProviderImpl::shared() {
  static EmoticonProviderImpl instance;
  return instance;
}

std::optional<LocalEmoticon> EmoticonProviderImpl::get(int id) {
  auto& self = shared();
  if (!self.loaded_) {
    const auto& root = foundation::Bundle::main().resourcesPath();
    self.load(root.empty() ? std::string() : root + "/images/emoticons");
  }
  auto it = self.emoticons_.find(id);
  if (it == self.emoticons_.end() || !it->second.imageURL) return std::nullopt;
  return it->second;
}

void EmoticonProviderImpl::load(const std::string& directory) {
  loaded_ = true;
  emoticons_.clear();
  std::error_code ec;
  if (directory.empty() || !std::filesystem::is_directory(directory, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const auto stem = entry.path().stem().string();
    const auto ext = entry.path().extension().string();
    constexpr std::string_view prefix = "emoticon_";
    if (stem.rfind(prefix, 0) != 0) continue;
    int id = 0;
    try {
      std::size_t used = 0;
      id = std::stoi(stem.substr(prefix.size()), &used);
      if (used != stem.size() - prefix.size() || id <= 0) continue;
    } catch (...) {
      continue;
    }
    LocalEmoticon& e = emoticons_[id];
    e.id = id;
    std::string url = "file://" + std::filesystem::absolute(entry.path(), ec).string();
    if (ext == ".svg" || ext == ".png" || ext == ".gif")
      e.imageURL = url;
    else if (ext == ".ogg" || ext == ".wav")
      e.soundURL = url;
  }
}

}  // namespace engine
