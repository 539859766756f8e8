#include "platform/engine/SkinControllerDataSource.h"

#include "platform/engine/Skin.h"
#include "platform/foundation/Bundle.h"

namespace engine {

namespace {
// A preview exists only where the skin ships the picture.
std::optional<std::string> ifShipped(const std::string& name) {
  for (const char* ext : {"svg", "png"})
    if (foundation::Bundle::main().pathForResource("images/" + name, ext)) return name;
  return std::nullopt;
}
}  // namespace

SkinControllerDataSource& SkinControllerDataSource::shared() {
  static SkinControllerDataSource instance;
  return instance;
}

std::string SkinControllerDataSource::tableImageViewName() { return Skin::shared().tableImageName; }
std::string SkinControllerDataSource::wideTableImageViewName() { return Skin::shared().wideTableImageName; }
std::string SkinControllerDataSource::backgroundImageViewName() { return Skin::shared().backgroundImageName; }
std::string SkinControllerDataSource::cardsBackImageViewName() { return Skin::shared().cardBackImageName; }
std::optional<std::string> SkinControllerDataSource::previewBgImageViewName() {
  return ifShipped(Skin::shared().backgroundImageName);
}
std::optional<std::string> SkinControllerDataSource::previewTableImageViewName() {
  return ifShipped(Skin::shared().tableImageName);
}
std::optional<std::string> SkinControllerDataSource::previewCardsBackImageViewName() {
  return ifShipped(Skin::shared().cardBackImageName);
}
std::optional<std::string> SkinControllerDataSource::previewCardsImageViewName() { return ifShipped("cards/AS"); }
double SkinControllerDataSource::cardSizeRatio() { return Skin::shared().cardSizeRatio; }

}  // namespace engine
