#include "platform/engine/Localisation.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

namespace engine {

Localisation& Localisation::shared() {
  static Localisation instance;
  return instance;
}

Localisation::Localisation() { reload(); }

std::map<std::string, std::string> Localisation::loadTable(const std::string& code) {
  std::map<std::string, std::string> table;
  auto text = foundation::Bundle::main().readResource("strings/" + code, "json");
  if (!text) return table;
  auto json = foundation::parseJson(*text);
  if (!json || !json->is_object()) {
    foundation::logWarning("localisation", "strings/{}.json is not a JSON object", code);
    return table;
  }
  for (auto it = json->begin(); it != json->end(); ++it)
    if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
  return table;
}

void Localisation::reload() {
  auto en = loadTable("en");
  english_ = {en.begin(), en.end()};
  auto cur = language_ == "en" ? std::map<std::string, std::string>{} : loadTable(language_);
  current_ = {cur.begin(), cur.end()};
}

std::string Localisation::clean(std::string_view key) const {
  if (showKeys_) return std::string(key);
  if (auto it = current_.find(key); it != current_.end()) return it->second;
  if (auto it = english_.find(key); it != english_.end()) return it->second;
  return std::string(key);
}

void Localisation::setLanguage(const std::string& code) {
  language_ = code.empty() ? "en" : code;
  showKeys_ = language_ == "zz";
  auto cur = language_ == "en" || showKeys_ ? std::map<std::string, std::string>{} : loadTable(language_);
  current_ = {cur.begin(), cur.end()};
}

std::vector<std::string> Localisation::availableLanguages() const {
  std::vector<std::string> codes;
  const std::string& root = foundation::Bundle::main().resourcesPath();
  std::error_code ec;
  if (!root.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "strings", ec)) {
      if (entry.path().extension() == ".json") codes.push_back(entry.path().stem().string());
    }
  }
  std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
    if (a == "en" || b == "en") return a == "en" && b != "en";
    return a < b;
  });
  return codes;
}

void Localisation::setTablesForTesting(std::map<std::string, std::string> english,
                                       std::map<std::string, std::string> current) {
  english_ = {english.begin(), english.end()};
  current_ = {current.begin(), current.end()};
}

std::string filled(std::string text, std::string_view mark, std::string_view value) {
  if (mark.empty()) return text;
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace engine
