#pragma once
// One of the room's running jackpots at a time, its name over its amount in the display face,
// in front of the banner's picture. The owner keeps the list and the index and changes the
// index to step on: the new jackpot slides in from below while the old one slides out upwards.

#include <optional>
#include <string>
#include <vector>

#include "platform/declarative/Node.h"
#include "platform/engine/BannerManager.h"
#include "platform/engine/Jackpots.h"

namespace app {

struct SUJackpotBannerView {
  static constexpr double kPictureHeight = 90;
  static constexpr double kEntryHeight = 50;
  static constexpr const char* kNameId = "jackpot.name";
  static constexpr const char* kAmountId = "jackpot.amount";
  static constexpr const char* kPictureId = "jackpot.picture";
  static constexpr const char* kFailedText = "Failed to load GIF";

  std::vector<engine::JackPotsInfo> jackpots;
  int currentIndex = 0;  // outside the list: no jackpot is shown
  std::optional<engine::Banner> bannerImage;
  double sizeWidth = 0;

  declarative::Node body() const;
};

// A jackpot's amount as the banner writes it: smallest units through the skin's currency;
// empty when the skin has no currency yet.
std::string jackpotAmountText(double amount);

}  // namespace app
