#include "platform/foundation/TextCase.h"

#include <glib.h>

namespace foundation {

std::string upperCased(const std::string& text) {
  gchar* upper = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = upper ? upper : text;
  g_free(upper);
  return out;
}

std::string lowerCased(const std::string& text) {
  gchar* lower = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = lower ? lower : text;
  g_free(lower);
  return out;
}

std::string capitalized(const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  std::string out;
  bool wordStart = true;
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    const gunichar changed = g_unichar_isspace(c) ? c : wordStart ? g_unichar_totitle(c) : g_unichar_tolower(c);
    wordStart = g_unichar_isspace(c);
    char buffer[6];
    out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(changed, buffer)));
  }
  return out;
}

std::string caseFolded(std::string_view text) {
  std::string out(text);
  bool ascii = true;
  for (auto& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80)
      ascii = false;
    else if (u >= 'A' && u <= 'Z')
      c = static_cast<char>(u + ('a' - 'A'));
  }
  if (ascii || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return out;
  gchar* folded = g_utf8_casefold(text.data(), static_cast<gssize>(text.size()));
  gchar* composed = folded ? g_utf8_normalize(folded, -1, G_NORMALIZE_ALL_COMPOSE) : nullptr;
  if (composed) out = composed;
  g_free(composed);
  g_free(folded);
  return out;
}

}  // namespace foundation
