#pragma once
// Encoding a picture as JPEG (gdk-pixbuf), at a quality from 0 to 1 and a scale of its pixels.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"

namespace ui {

// Nothing when the picture has no pixels or the encoder fails. Transparent parts are laid on
// white (JPEG has no alpha). A scale below 1 shrinks the picture first (at least one pixel).
std::optional<std::vector<std::uint8_t>> jpegRepresentation(const Image& image, double quality, double scale = 1.0);

}  // namespace ui
