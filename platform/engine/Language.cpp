#include "platform/engine/Language.h"

namespace engine {

namespace {

struct Entry {
  const char* code;
  const char* title;
};

constexpr std::array<Entry, kLanguageCount> kEntries{{
    {"en", "English"},
    {"es", "Español"},
    {"ar", "العربية"},
    {"de", "Deutsch"},
    {"it", "Italiano"},
    {"fa", "فارسی"},
    {"ru", "Русский"},
    {"pt-BR", "Português (Brasil)"},
    {"mn-MN", "Монгол"},
    {"ja", "日本語"},
    {"zh-Hans", "简体中文"},
    {"ko", "한국어"},
    {"th", "ไทย"},
    {"vi", "Tiếng Việt"},
    {"el", "Ελληνικά"},
    {"fr", "Français"},
    {"zz", "Text keys"},
}};

}  // namespace

const std::array<Language, kLanguageCount>& allLanguages() {
  static const std::array<Language, kLanguageCount> all = [] {
    std::array<Language, kLanguageCount> a{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) a[i] = static_cast<Language>(i);
    return a;
  }();
  return all;
}

const char* code(Language language) { return kEntries.at(static_cast<std::size_t>(language)).code; }

const char* title(Language language) { return kEntries.at(static_cast<std::size_t>(language)).title; }

std::optional<Language> languageFromCode(const std::string& code) {
  for (std::size_t i = 0; i < kLanguageCount; ++i)
    if (code == kEntries[i].code) return static_cast<Language>(i);
  return std::nullopt;
}

}  // namespace engine
