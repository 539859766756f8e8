#pragma once
// The lobby's promotional banners, as the room last sent them.

#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

// What a tapped banner asks for, by the number the room sends.
enum class BannerActionKind {
  deposit = 0,
  openUrl = 1,
  profileSettings = 2,
  cashGames = 3,
  sitAndGo = 4,
  tournaments = 5,
  openTournament = 6,
  none = 7
};

// The key of the banner list in the room's game settings.
inline constexpr const char* kBannersSetting = "banners";
// The banners behind the home tab's jackpot strip, and whether the strip may rotate.
inline constexpr const char* kJackpotBannersSetting = "jackpotBanners";
inline constexpr const char* kJackpotEnabledSetting = "jackpotEnabled";

struct Banner {
  int64_t id = 0;
  std::string imageUrl;
  // A BannerActionKind number; any other number asks for nothing.
  int64_t actionKind = static_cast<int64_t>(BannerActionKind::none);
  std::string link;         // openUrl: the address
  std::string actionValue;  // openTournament: the tournament id, in decimal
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
  // The jackpot strip's banners (the first is shown) and its rotation flag.
  const std::vector<Banner>& jackpotBanners() const { return jackpotBanners_; }
  bool isJackpotEnabled() const { return jackpotEnabled_; }
  // What is no list of objects leaves no banner.
  void setJackpotBanners(const foundation::Json& list);
  void setJackpotEnabled(bool enabled) { jackpotEnabled_ = enabled; }

 private:
  BannerManager() = default;
  std::vector<Banner> banners_;
  bool hasList_ = false;
  std::vector<Banner> jackpotBanners_;
  bool jackpotEnabled_ = false;
};

}  // namespace engine
