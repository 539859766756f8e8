#pragma once
// The client's texts by key ("BUTTON.CANCEL"), from resources/strings/<language>.json (one flat
// JSON object of key to text). English holds every key; another language falls back to English
// for a key it lacks, and an unknown key shows as itself, so a missing text is visible, not blank.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localisation {
 public:
  static Localisation& shared();

  std::string clean(std::string_view key) const;
  const std::string& currentLanguage() const { return language_; }
  // Loads the language's table; an unknown code keeps English texts but is still the current
  // language (the server may know it). "zz" shows every text as its key. Posts nothing: the
  // one who changes the language posts languageChanged once, when every table is in place.
  void setLanguage(const std::string& code);
  // Languages with a table in the resources, "en" first.
  std::vector<std::string> availableLanguages() const;

  // Tests and tools: replaces the tables without reading files.
  void setTablesForTesting(std::map<std::string, std::string> english, std::map<std::string, std::string> current = {});
  void reload();

 private:
  Localisation();
  static std::map<std::string, std::string> loadTable(const std::string& code);

  std::string language_ = "en";
  bool showKeys_ = false;
  std::map<std::string, std::string, std::less<>> english_;
  std::map<std::string, std::string, std::less<>> current_;
};

// "BUTTON.CANCEL".clean
inline std::string clean(std::string_view key) { return Localisation::shared().clean(key); }

// text with every mark ("#value", "%lld") replaced by value.
std::string filled(std::string text, std::string_view mark, std::string_view value);
// The key's text with its "#value" filled in.
inline std::string cleanFilled(std::string_view key, std::string_view value) {
  return filled(clean(key), "#value", value);
}

}  // namespace engine
