#pragma once
// The tour's web screens draw nothing by themselves (no page engine runs headless). Where a
// display is there, the program installs a drawer that has WebKit draw the page offscreen; the
// tour then shows that drawing where the page would be. Empty: the screens keep their loading
// state.

#include <functional>
#include <string>

#include "platform/ui/Image.h"

namespace app::tour {

using WebPageDrawer = std::function<ui::ImagePtr(const std::string& url, foundation::Size size)>;

inline WebPageDrawer& webPageDrawer() {
  static WebPageDrawer drawer;
  return drawer;
}

}  // namespace app::tour
