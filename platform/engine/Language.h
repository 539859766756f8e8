#pragma once
// The interface languages the client knows, in a fixed order (callers keep cases by position).
// "zz" is the translators' language: every text shows as its key.

#include <array>
#include <optional>
#include <string>

namespace engine {

enum class Language : int {
  en = 0,
  es,
  ar,
  de,
  it,
  fa,
  ru,
  ptBR,
  mnMN,
  ja,
  zhHans,
  ko,
  th,
  vi,
  el,
  fr,
  zz,
};

inline constexpr std::size_t kLanguageCount = 17;

const std::array<Language, kLanguageCount>& allLanguages();
// "pt-BR", "zh-Hans", "zz".
const char* code(Language language);
// The language's own name for itself ("Deutsch"), as the list shows it.
const char* title(Language language);
// Exact match on the code; nothing for any other text.
std::optional<Language> languageFromCode(const std::string& code);

}  // namespace engine
