#include "platform/foundation/TextCase.h"

#include <glib.h>

namespace foundation {

std::string upperCased(const std::string& text) {
  gchar* upper = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = upper ? upper : text;
  g_free(upper);
  return out;
}

}  // namespace foundation
