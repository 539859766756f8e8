#pragma once
// The loader's image-view operation: an image view shows the picture at an address. A newer
// call on the same view replaces the older one, whose result is then dropped; so is the result
// for a view that is gone.

#include <memory>
#include <optional>
#include <string>

#include "platform/webimage/ImageManager.h"

namespace ui {
class ImageView;
}

namespace webimage {

// Main thread. The placeholder (none clears the view) shows until the picture arrives; on a
// failure it stays. The completion, when given, runs after the view is updated.
void setImage(const std::shared_ptr<ui::ImageView>& view, std::optional<std::string> url, ui::ImagePtr placeholder,
              ImageOptions options, ImageContext context, ImageManager::Completion completion = {},
              ImageManager& manager = ImageManager::shared());
// Drops the view's load under way, if any.
void cancelImageLoad(const ui::ImageView& view);

}  // namespace webimage
