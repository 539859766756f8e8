#pragma once
// What the skin says about the main menu and its looks, read with the skin (Skin::apply and
// Skin::resetToDefault fill it): the optional feature switches and links, the flags of the
// menu's rows, and the themes' looks beside the skin's own.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Rgba.h"

namespace engine {

// One entry of the skin's help sheet.
struct HelpOption {
  std::string id;
  std::string title;
  std::string link;
  std::string iconURL;
};

// The skin's optional feature switches and links; a switch that is missing counts as off.
struct SkinFeatureSettings {
  std::optional<bool> cashierEnabled;
  std::optional<bool> legalEnabled;
  std::optional<std::string> privacyPolicyURL;
  std::optional<std::string> termsURL;
  std::optional<std::string> responsibleGamingURL;
  std::optional<bool> helpEnabled;
  std::optional<std::vector<HelpOption>> helpOptions;
  std::optional<bool> showVerification;
  std::optional<bool> rakebackEnabled;

  static SkinFeatureSettings fromJson(const foundation::Json& j);
};

// What a theme changes: the colour set and the table's pictures.
struct SkinLook {
  std::array<foundation::Rgba, 11> colors{};
  std::string tableImageName;
  std::string backgroundImageName;
  std::string cardBackImageName;
  double cardSizeRatio = 1.0;
  bool fourColourDeck = false;
};

struct SkinFeatures {
  static SkinFeatures& shared();

  std::optional<SkinFeatureSettings> featureSettings;
  bool rakeback = true;    // the rakeback row; also picks the quick hand replay for hand history
  bool runItTwice = true;  // the run-it-twice default row
  bool darerurosEnabled = false;
  int pointsFigure = 2000;  // the points a level takes, shown as "points/figure"
  // The looks of the skin's themes (Skin::themes) by name.
  std::map<std::string, SkinLook> themeLooks;
  // The skin's own look as loaded: what it draws with when no theme is chosen.
  SkinLook ownLook;
  // The cards drawn now come from the four-colour deck (SkinPieces::applyChosenLook sets it;
  // Card::getCardImage reads it).
  bool fourColourDeck = false;

  void resetToDefault();
  // "featureSettings" (null removes it), "rakeback", "runItTwice", "darerurosEnabled",
  // "pointsFigure"; others keep their values.
  void apply(const foundation::Json& j);
};

}  // namespace engine
