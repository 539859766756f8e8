#pragma once
// The lobby's promotional banners, as the room last sent them.

#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

struct Banner {
  int64_t id = 0;
  std::string imageUrl;
  std::string action;  // "url", "tournament", "game", "profile", "casino"
  std::string target;
  // Where the banner goes, by case: 0 bottom, 1 left, 2 right, 3 top, 4 lobby, 5 tournament.
  int placement = -1;
  // "Bottom", "Left", "Right", "Top", "Lobby", "Tournament", or "none" for any other case.
  std::string placementText() const;
  foundation::Json raw = foundation::Json::object();
  static Banner fromJson(const foundation::Json& j);
};

class BannerManager {
 public:
  static BannerManager& shared();
  const std::vector<Banner>& banners() const { return banners_; }
  // Whether the room sent a banner list at all (an empty one counts).
  bool hasBannerList() const { return hasList_; }
  // Replaces the banners and posts bannersUpdated.
  void setBanners(const foundation::Json& list);

 private:
  BannerManager() = default;
  std::vector<Banner> banners_;
  bool hasList_ = false;
};

}  // namespace engine
