#include "platform/engine/EmoticonProviderImpl.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Bundle.h"

namespace engine {

namespace {
// A whole number above 0 written in digits only ("7", "07"); nothing for anything else.
std::optional<int> positiveNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return std::nullopt;
  return value;
}
}  // namespace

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
  std::map<int, std::map<int, std::string>> frames;  // id -> frame number -> address
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const auto stem = entry.path().stem().string();
    const auto ext = entry.path().extension().string();
    constexpr std::string_view prefix = "emoticon_";
    if (stem.rfind(prefix, 0) != 0) continue;
    const std::string rest = stem.substr(prefix.size());
    const auto underscore = rest.find('_');
    const std::optional<int> id = positiveNumber(rest.substr(0, underscore));
    if (!id) continue;
    const bool picture = ext == ".svg" || ext == ".png" || ext == ".gif";
    std::string url = "file://" + std::filesystem::absolute(entry.path(), ec).string();
    if (underscore != std::string::npos) {
      const std::optional<int> frame = positiveNumber(rest.substr(underscore + 1));
      if (frame && picture) frames[*id][*frame] = std::move(url);
      continue;
    }
    LocalEmoticon& e = emoticons_[*id];
    e.id = *id;
    if (picture)
      e.imageURL = url;
    else if (ext == ".ogg" || ext == ".wav")
      e.soundURL = url;
  }
  for (auto& [id, numbered] : frames) {
    auto it = emoticons_.find(id);
    if (it == emoticons_.end()) continue;  // frames without the still picture are not an emoticon
    for (auto& [n, url] : numbered) it->second.frameURLs.push_back(std::move(url));
  }
}

}  // namespace engine
