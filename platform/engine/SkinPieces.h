#pragma once
// The pieces of the skin a player may choose in the skin settings (deck, table, card back,
// background, card size) and the look that follows from the choices or from the chosen theme.
// The choices are kept in the preferences ("engine.skin_pieces"; the theme mode and theme in
// EnginePreferences::isUsingTheme and selectedTheme).

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SkinFeatures.h"

namespace engine {

// An item of one of the skin settings' sections.
struct SkinItemPath {
  int section = 0;
  int item = 0;
  bool operator==(const SkinItemPath&) const = default;
};

// The skin settings' sections, in order.
enum class SkinHeaderSection { deck = 0, table = 1, cardBack = 2, background = 3, cardSize = 4 };

class SkinPieces {
 public:
  struct Section {
    SkinHeaderSection kind;
    std::vector<std::string> items;  // image names; empty for the card sizes
  };
  // Small, medium and large cards.
  static constexpr double kCardSizeRatios[] = {0.85, 1.0, 1.2};

  static const std::vector<Section>& sections();
  // One chosen item per section, in section order; an item stored out of range reads as the
  // section's default (the first; the medium cards).
  static std::vector<SkinItemPath> selectedIndexPaths();
  // Chooses the item of its section, stores the choice and draws with it unless a theme is in
  // use; a path outside the sections is ignored.
  static void tappedIndexPath(SkinItemPath path);
  // The image name of an item (empty for the card sizes and paths outside the sections).
  static std::string previewNameForItemAtIP(SkinItemPath path);

  // What the preferences choose now: the selected theme's look when themes are in use, else the
  // skin's own look with the chosen pieces.
  static SkinLook chosenLook();
  // Makes the skin draw with it (its colours, table pictures and card size); a skin for which
  // nothing is chosen keeps what it has.
  static void applyChosenLook();
  // The preview's pictures of the chosen look, where the skin ships them.
  static std::optional<std::string> previewBgImageViewName();
  static std::optional<std::string> previewTableImageViewName();
  static std::optional<std::string> previewCardsBackImageViewName();
  static std::optional<std::string> previewCardsImageViewName();
  static double cardSizeRatio();
};

}  // namespace engine
