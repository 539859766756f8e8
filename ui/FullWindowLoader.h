#pragma once
// The full-window loader is the shell's (its dialog factory). Screens below the shell show and
// hide it through these hooks, which the application fills; empty, nothing shows.

#include <functional>

namespace app {

struct FullWindowLoader {
  std::function<void()> show;
  std::function<void()> hide;

  static FullWindowLoader& shared() {
    static FullWindowLoader loader;
    return loader;
  }
};

}  // namespace app
