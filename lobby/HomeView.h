#pragma once
// The home tab's screen: over the background gradient, a scrolling column of the banner
// carousel (when the model has banners), the jackpot strip (when the room has jackpots) and a
// two-column grid of the model's tiles, with a spinner after them while the casino categories
// load. It only draws the model and passes taps.

#include <memory>

#include "lobby/HomeModel.h"
#include "platform/declarative/Node.h"

namespace app {

class HomeView {
 public:
  static constexpr double kCarouselHeight = 350;
  static constexpr double kTileImageHeight = 220;
  static constexpr double kColumnSpacing = 24;
  static constexpr double kRowSpacing = 8;
  static constexpr const char* kLoaderId = "home.casinoLoader";
  static constexpr const char* kJackpotStripId = "home.jackpots";
  static std::string tileId(const std::string& name) { return "home.tile." + name; }

  explicit HomeView(std::shared_ptr<HomeModel> model) : model_(std::move(model)) {}
  declarative::Node body() const;

 private:
  static declarative::Node content(const std::shared_ptr<HomeModel>& model, double width);
  std::shared_ptr<HomeModel> model_;
};

// The home tab's background: the design system's primary background fading to the skin's second
// colour down the screen.
declarative::Node BackgroundGradientView();

}  // namespace app
