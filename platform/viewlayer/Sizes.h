#pragma once
// Screen sizes as the client asks for them. On the desktop the "screen" is the main window:
// its width (0 without one). No desktop window counts as the small phone of old.

namespace viewlayer {

class Sizes {
 public:
  static int screenWidth();
  static double screenWidthFloat();
  static bool isIphone5() { return false; }
};

}  // namespace viewlayer
