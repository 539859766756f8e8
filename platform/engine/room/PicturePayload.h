#pragma once
// Pictures that arrive inside a request as base64 text (an issue report's screenshot, an
// identity document).

#include <optional>
#include <string>

namespace engine::room {

// The bytes of a base64 text, or nothing when it is not one.
std::optional<std::string> decodeBase64(const std::string& text);
// The bytes start as a JPEG file does.
bool isJpeg(const std::string& bytes);

}  // namespace engine::room
