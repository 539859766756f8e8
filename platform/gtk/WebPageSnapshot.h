#pragma once
// A picture of a web page as WebKit draws it: the page is loaded into an offscreen WebKit view
// of the given size and drawn once it has finished loading. For pictures of screens made
// without a window on screen (the tour), where the web views themselves draw nothing. Needs a
// display (GtkHost::available()); it turns the default GLib main context while it waits.

#include <string>

#include "platform/ui/Image.h"

namespace gtk {

// Null when the page did not load (or draw) within `patience` seconds of real time, or failed.
ui::ImagePtr snapshotWebPage(const std::string& url, foundation::Size size, double patience = 15);

}  // namespace gtk
