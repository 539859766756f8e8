#include "platform/engine/SkinPieces.h"

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"

namespace engine {

namespace {
constexpr const char* kPiecesKey = "engine.skin_pieces";

std::optional<std::string> ifShipped(const std::string& name) {
  if (name.empty()) return std::nullopt;
  for (const char* ext : {"svg", "png"})
    if (foundation::Bundle::main().pathForResource("images/" + name, ext)) return name;
  return std::nullopt;
}

bool inRange(SkinItemPath p) {
  const auto& all = SkinPieces::sections();
  return p.section >= 0 && p.section < static_cast<int>(all.size()) && p.item >= 0 &&
         p.item < static_cast<int>(all[p.section].items.size());
}

int chosenItem(SkinHeaderSection kind) {
  for (const auto& p : SkinPieces::selectedIndexPaths())
    if (p.section == static_cast<int>(kind)) return p.item;
  return 0;
}
}  // namespace

const std::vector<SkinPieces::Section>& SkinPieces::sections() {
  static const std::vector<Section> kSections{
      {SkinHeaderSection::deck, {"cards/AS", "cards/AS_4c"}},
      {SkinHeaderSection::table, {"table/felt", "table/felt_blue"}},
      {SkinHeaderSection::cardBack, {"cards/back", "cards/back_red"}},
      {SkinHeaderSection::background, {"table/background", "table/background_blue"}},
      {SkinHeaderSection::cardSize, {"", "", ""}},
  };
  return kSections;
}

std::vector<SkinItemPath> SkinPieces::selectedIndexPaths() {
  const auto& all = sections();
  auto stored = foundation::Preferences::standard().json(kPiecesKey);
  std::vector<SkinItemPath> out;
  for (std::size_t s = 0; s < all.size(); ++s) {
    SkinItemPath p{static_cast<int>(s), all[s].kind == SkinHeaderSection::cardSize ? 1 : 0};
    if (stored && stored->is_array() && s < stored->size() && (*stored)[s].is_number_integer()) {
      const auto v = (*stored)[s].get<int64_t>();
      if (v >= 0 && v < static_cast<int64_t>(all[s].items.size())) p.item = static_cast<int>(v);
    }
    out.push_back(p);
  }
  return out;
}

void SkinPieces::tappedIndexPath(SkinItemPath path) {
  if (!inRange(path)) return;
  auto chosen = selectedIndexPaths();
  chosen[path.section].item = path.item;
  foundation::Json list = foundation::Json::array();
  for (const auto& p : chosen) list.push_back(p.item);
  foundation::Preferences::standard().set(kPiecesKey, list);
  applyChosenLook();
}

std::string SkinPieces::previewNameForItemAtIP(SkinItemPath path) {
  return inRange(path) ? sections()[path.section].items[path.item] : std::string();
}

SkinLook SkinPieces::chosenLook() {
  const auto& features = SkinFeatures::shared();
  auto prefs = EnginePreferences::standard();
  if (prefs.isUsingTheme()) {
    if (auto theme = prefs.selectedTheme())
      if (auto it = features.themeLooks.find(*theme); it != features.themeLooks.end()) return it->second;
    return features.ownLook;
  }
  SkinLook look = features.ownLook;
  // The first item of each section is the skin's own piece.
  for (const auto& p : selectedIndexPaths()) {
    if (p.item == 0) continue;
    const std::string name = previewNameForItemAtIP(p);
    switch (static_cast<SkinHeaderSection>(p.section)) {
      case SkinHeaderSection::deck:
        look.fourColourDeck = true;  // the second deck is the four-colour one
        break;
      case SkinHeaderSection::table:
        look.tableImageName = name;
        break;
      case SkinHeaderSection::cardBack:
        look.cardBackImageName = name;
        break;
      case SkinHeaderSection::background:
        look.backgroundImageName = name;
        break;
      default:
        break;
    }
  }
  return look;
}

double SkinPieces::cardSizeRatio() {
  return chosenLook().cardSizeRatio * kCardSizeRatios[chosenItem(SkinHeaderSection::cardSize)];
}

void SkinPieces::applyChosenLook() {
  // Nothing chosen, and no look taken up before: the skin keeps what it has.
  static bool tookUpALook = false;
  if (!tookUpALook && !EnginePreferences::standard().isUsingTheme() &&
      !foundation::Preferences::standard().contains(kPiecesKey))
    return;
  tookUpALook = true;
  auto& skin = Skin::shared();
  const SkinLook look = chosenLook();
  skin.colors = look.colors;
  skin.tableImageName = look.tableImageName;
  skin.backgroundImageName = look.backgroundImageName;
  skin.cardBackImageName = look.cardBackImageName;
  SkinFeatures::shared().fourColourDeck = look.fourColourDeck;
  skin.cardSizeRatio = cardSizeRatio();
}

std::optional<std::string> SkinPieces::previewBgImageViewName() { return ifShipped(chosenLook().backgroundImageName); }
std::optional<std::string> SkinPieces::previewTableImageViewName() { return ifShipped(chosenLook().tableImageName); }
std::optional<std::string> SkinPieces::previewCardsBackImageViewName() {
  return ifShipped(chosenLook().cardBackImageName);
}
std::optional<std::string> SkinPieces::previewCardsImageViewName() {
  return ifShipped(
      previewNameForItemAtIP({static_cast<int>(SkinHeaderSection::deck), chosenItem(SkinHeaderSection::deck)}));
}

}  // namespace engine
