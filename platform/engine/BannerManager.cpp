#include "platform/engine/BannerManager.h"

#include "platform/engine/Notification.h"

namespace engine {

Banner Banner::fromJson(const foundation::Json& j) {
  Banner b;
  b.id = foundation::jsonInt(j, "id");
  b.imageUrl = foundation::jsonString(j, "imageUrl");
  if (auto kind = foundation::jsonOptionalInt(j, "actionKind")) b.actionKind = *kind;
  b.link = foundation::jsonString(j, "link");
  b.actionValue = foundation::jsonString(j, "actionValue");
  if (auto placement = foundation::jsonOptionalInt(j, "placement")) b.placement = static_cast<int>(*placement);
  if (j.is_object()) b.raw = j;
  return b;
}

std::string Banner::placementText() const {
  static constexpr const char* kTexts[] = {"Bottom", "Left", "Right", "Top", "Lobby", "Tournament"};
  if (placement < 0 || placement >= static_cast<int>(std::size(kTexts))) return "none";
  return kTexts[placement];
}

BannerManager& BannerManager::shared() {
  static BannerManager instance;
  return instance;
}

void BannerManager::setBanners(const foundation::Json& list) {
  banners_.clear();
  hasList_ = list.is_array();
  if (list.is_array())
    for (const auto& b : list)
      if (b.is_object()) banners_.push_back(Banner::fromJson(b));
  postNotification(NotificationNames::bannersUpdated);
}

void BannerManager::setJackpotBanners(const foundation::Json& list) {
  jackpotBanners_.clear();
  if (list.is_array())
    for (const auto& b : list)
      if (b.is_object()) jackpotBanners_.push_back(Banner::fromJson(b));
}

}  // namespace engine
