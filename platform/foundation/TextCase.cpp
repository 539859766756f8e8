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

}  // namespace foundation
