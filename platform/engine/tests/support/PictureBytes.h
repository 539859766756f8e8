#pragma once
// Pictures as the room's requests carry them, for the room's tests: the start of a JPEG file
// padded to a size (the room looks at the signature and the size only), and bytes as base64 text.

#include <glib.h>

#include <cstddef>
#include <string>

namespace engine::room::testing {

inline std::string jpegOf(std::size_t size) {
  std::string bytes(size, '\x42');
  bytes[0] = '\xFF';
  bytes[1] = '\xD8';
  bytes[2] = '\xFF';
  bytes[3] = '\xE0';
  return bytes;
}

inline std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(encoded);
  g_free(encoded);
  return out;
}

}  // namespace engine::room::testing
