#pragma once
// The skin configuration: name, colour set, fonts, flags, themes and currencies, read from
// resources/skin.json when present, else the built-in default skin.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Rgba.h"

namespace engine {

enum class SkinOrientation { all = 0, landscape = 1, portrait = 2 };

struct SkinFont {
  std::string name;
  std::string fileType;  // "ttf" or "otf"
};

struct SkinCurrency {
  std::string identifier;
  std::string code;
};

class Skin {
 public:
  static Skin& shared();

  // The eleven colours, in the skin's order: primary background, secondary background,
  // tertiary background, grey tertiary background, primary text, secondary text, inactive text,
  // accent text, accent gradient from, accent gradient to, lines and dividers. Values only: the
  // design system (design/Colors.h) turns them into colours to draw with.
  static constexpr std::size_t kColorCount = 11;
  using ColorSet = std::array<foundation::Rgba, kColorCount>;

  std::string name = "Zarvo Poker";
  // The skin's number; a few skins change a screen by it (113: the lobby previews a table as a
  // miniature; 242: the lobby's tab strip on the secondary background).
  int skinID = 1;
  SkinOrientation orientation = SkinOrientation::all;
  SkinFont regularFont{"Inter-Regular", "ttf"};
  SkinFont boldFont{"Inter-Bold", "ttf"};
  bool usesDisplayFont = false;
  ColorSet colors{};
  std::vector<std::string> themes;
  bool useAlternateColor = false;
  bool handlesTraitChanges = false;
  bool designFlag = false;
  bool useBackgroundGradient = true;
  bool useInAppWebScreen = true;
  bool useTabbedLayout = false;
  // The lobby's game mode at the first appearance after a login (0 to 3; others are not applied).
  int startingLobbyGameMode = 0;
  std::string imageBaseUrl;
  // Where the room serves its pictures; the game settings fill it in.
  std::string resourceBaseURL;
  std::string currentCurrency = "USD";
  std::vector<SkinCurrency> currencies{{"dollar", "USD"}, {"play", "PLAY"}};

  // --- The login screen ---
  bool registrationEnabled = true;     // the register button and the sign-up page
  bool forgotPasswordEnabled = false;  // the forgotten-password button
  // The interface languages the skin offers, by code ("en", "de"), in the order listed.
  std::vector<std::string> languages{"en", "de"};
  // The address the terms strip links to. A skin may name one ("termsLinkText"); otherwise the
  // room's terms page is taken from the game settings.
  std::optional<std::string> termsLinkText;
  bool termsLinkFromSkin = false;

  // --- The table ---
  bool wideTable = false;              // a wide felt where the window is wide enough
  bool showsBlindAndNameLabel = true;  // the navigation bar shows the table's name and blinds
  bool depositEnabled = true;          // the skin offers "Deposit now"
  // Amounts with the currency's symbol ($ 12.50) rather than its code (12.50 USD).
  bool currencyDisplayMode = false;

  // --- The cashier's pages and texts ---
  bool showsWithdrawPage = true;
  bool showsHistoryPage = true;
  bool showsVerificationPage = true;
  bool showsTransferPage = true;
  bool symbolCurrency = false;     // the transfer amount's placeholder without the symbol
  bool usesColourSetText = false;  // the history rows in the colour set's seventh colour
  std::string tableImageName = "table/felt";
  std::string wideTableImageName = "table/felt_wide";
  std::string backgroundImageName = "table/background";
  std::string cardBackImageName = "cards/back";
  double cardSizeRatio = 1.0;  // the enlarged cards' scale

  // The currency the skin starts with: the current one when the room has it, else the room's
  // first. Called when the room's currencies are registered.
  void adoptRoomCurrencies(const std::vector<std::string>& roomCodes);
  // One flag per lobby section (cash games, sit-and-go, tournaments, Spin&Go): true hides it.
  std::vector<bool> lobbySectionsHidden{false, false, false, false};
  // The section the lobby opens on, by its index among the shown sections.
  int selectedLobbySection = 0;
  // Image names the skin draws under names of its own ("casino_frame_01" -> "mycasino_01").
  std::map<std::string, std::string> imageNames;
  // The skin's name for an image: its own where it has one, else the name itself.
  std::string custom(const std::string& name) const {
    auto it = imageNames.find(name);
    return it == imageNames.end() ? name : it->second;
  }

  // Replaces the fields present in the JSON; others keep their values.
  void apply(const foundation::Json& j);
  void loadFromResources();
  void resetToDefault();

 private:
  Skin();
};

}  // namespace engine
