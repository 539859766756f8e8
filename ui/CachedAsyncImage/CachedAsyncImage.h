#pragma once
// A picture from an address in declarative screens: a placeholder with the download's
// percentage, the picture, or an error with a retry action, driven by the view's own loader
// over the process-wide cache.
//
//   CachedAsyncImage(url,
//                    [](const std::string& percent) { return Text(percent); },
//                    [](ui::ImagePtr image) { return Image(image).resizable().scaledToFit(); },
//                    [](const std::string& message, std::function<void()> retry) {
//                      return Button(message, retry);
//                    })

#include <functional>
#include <string>

#include "platform/declarative/Elements.h"
#include "platform/ui/Image.h"

namespace app {

using CachedAsyncImagePlaceholder = std::function<declarative::Node(const std::string& percent)>;
using CachedAsyncImageContent = std::function<declarative::Node(ui::ImagePtr image)>;
using CachedAsyncImageError = std::function<declarative::Node(const std::string& message, std::function<void()> retry)>;

declarative::Node CachedAsyncImage(std::string url, CachedAsyncImagePlaceholder placeholder,
                                   CachedAsyncImageContent image, CachedAsyncImageError error = {});

// The placeholder's text for a fraction: whole percent, truncated, plain digits ("0", "45").
std::string cachedAsyncImagePercent(double fraction);

}  // namespace app
