#include "platform/engine/Skin.h"

#include <algorithm>

#include "platform/engine/AccountVerification.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace engine {

using namespace foundation;

namespace {
Skin::ColorSet defaultColors() {
  // In the order Colors names them: backgrounds, dividers, texts, accents, inactive text.
  return {Rgba{18, 22, 30},  Rgba{30, 36, 48},    Rgba{42, 50, 66},    Rgba{58, 64, 78},
          Rgba{64, 72, 88},  Rgba{190, 196, 208}, Rgba{255, 255, 255}, Rgba{255, 196, 0},
          Rgba{255, 170, 0}, Rgba{255, 120, 0},   Rgba{120, 128, 142}};
}
}  // namespace

Skin& Skin::shared() {
  static Skin instance;
  return instance;
}

Skin::Skin() {
  resetToDefault();
  loadFromResources();
}

void Skin::resetToDefault() {
  VerificationSettings::shared().resetToDefault();
  name = "Zarvo Poker";
  skinID = 1;
  orientation = SkinOrientation::all;
  regularFont = {"Inter-Regular", "ttf"};
  boldFont = {"Inter-Bold", "ttf"};
  usesDisplayFont = false;
  colors = defaultColors();
  themes = {"dark", "light"};
  useAlternateColor = handlesTraitChanges = designFlag = false;
  useBackgroundGradient = useInAppWebScreen = true;
  useTabbedLayout = false;
  startingLobbyGameMode = 0;
  imageBaseUrl.clear();
  resourceBaseURL.clear();
  currentCurrency = "USD";
  currencies = {{"dollar", "USD"}, {"play", "PLAY"}};
  wideTable = false;
  showsBlindAndNameLabel = true;
  depositEnabled = true;
  currencyDisplayMode = false;
  showsWithdrawPage = true;
  showsHistoryPage = true;
  showsVerificationPage = true;
  showsTransferPage = true;
  symbolCurrency = false;
  usesColourSetText = false;
  tableImageName = "table/felt";
  wideTableImageName = "table/felt_wide";
  backgroundImageName = "table/background";
  cardBackImageName = "cards/back";
  cardSizeRatio = 1.0;
  lobbySectionsHidden = {false, false, false, false};
  selectedLobbySection = 0;
  registrationEnabled = true;
  forgotPasswordEnabled = false;
  languages = {"en", "de"};
  termsLinkText.reset();
  termsLinkFromSkin = false;
  imageNames.clear();
  SkinFeatures::shared().resetToDefault();
  SkinFeatures::shared().ownLook = SkinLook{colors, tableImageName, backgroundImageName, cardBackImageName, cardSizeRatio};
}

void Skin::adoptRoomCurrencies(const std::vector<std::string>& roomCodes) {
  if (roomCodes.empty()) return;
  // The skin lists what the room has, in the room's order, keeping the skin's own names.
  std::vector<SkinCurrency> adopted;
  for (const auto& code : roomCodes) {
    auto known =
        std::find_if(currencies.begin(), currencies.end(), [&](const SkinCurrency& c) { return c.code == code; });
    adopted.push_back(known != currencies.end() ? *known : SkinCurrency{code, code});
  }
  currencies = std::move(adopted);
  if (std::find(roomCodes.begin(), roomCodes.end(), currentCurrency) == roomCodes.end()) {
    logInfo("skin", "the room has no {}; the skin's currency is now {}", currentCurrency, roomCodes.front());
    currentCurrency = roomCodes.front();
  }
}

void Skin::loadFromResources() {
  auto text = Bundle::main().readResource("skin", "json");
  if (!text) return;
  auto j = parseJson(*text);
  if (!j || !j->is_object()) {
    logWarning("skin", "skin.json is not a JSON object; using the default skin");
    return;
  }
  apply(*j);
}

void Skin::apply(const Json& j) {
  VerificationSettings::shared().apply(j);
  if (auto v = jsonOptionalString(j, "name")) name = *v;
  if (auto v = jsonOptionalInt(j, "skinID")) skinID = static_cast<int>(*v);
  if (auto v = jsonOptionalString(j, "orientation")) {
    orientation = *v == "landscape"  ? SkinOrientation::landscape
                  : *v == "portrait" ? SkinOrientation::portrait
                                     : SkinOrientation::all;
  }
  auto font = [&](const char* key, SkinFont& f) {
    if (!jsonIsObject(j, key)) return;
    Json o = jsonObject(j, key);
    f.name = jsonString(o, "name", f.name);
    f.fileType = jsonString(o, "fileType", f.fileType);
  };
  font("regularFont", regularFont);
  font("boldFont", boldFont);
  usesDisplayFont = jsonBool(j, "usesDisplayFont", usesDisplayFont);
  if (jsonIsArray(j, "colors")) {
    Json list = jsonArray(j, "colors");
    for (std::size_t i = 0; i < kColorCount && i < list.size(); ++i)
      if (list[i].is_string())
        if (auto c = Rgba::fromHex(list[i].get<std::string>())) colors[i] = *c;
  }
  if (jsonIsArray(j, "themes")) {
    themes.clear();
    for (const auto& t : jsonArray(j, "themes"))
      if (t.is_string()) themes.push_back(t.get<std::string>());
  }
  useAlternateColor = jsonBool(j, "useAlternateColor", useAlternateColor);
  handlesTraitChanges = jsonBool(j, "handlesTraitChanges", handlesTraitChanges);
  designFlag = jsonBool(j, "designFlag", designFlag);
  useBackgroundGradient = jsonBool(j, "useBackgroundGradient", useBackgroundGradient);
  useInAppWebScreen = jsonBool(j, "useInAppWebScreen", useInAppWebScreen);
  useTabbedLayout = jsonBool(j, "useTabbedLayout", useTabbedLayout);
  registrationEnabled = jsonBool(j, "registrationEnabled", registrationEnabled);
  forgotPasswordEnabled = jsonBool(j, "forgotPasswordEnabled", forgotPasswordEnabled);
  if (jsonIsArray(j, "languages")) {
    languages.clear();
    for (const auto& code : jsonArray(j, "languages"))
      if (code.is_string()) languages.push_back(code.get<std::string>());
  }
  if (auto link = jsonOptionalString(j, "termsLinkText")) {
    termsLinkText = *link;
    termsLinkFromSkin = true;
  }
  if (auto mode = foundation::jsonOptionalInt(j, "startingLobbyGameMode"))
    startingLobbyGameMode = static_cast<int>(*mode);
  imageBaseUrl = jsonString(j, "imageBaseUrl", imageBaseUrl);
  resourceBaseURL = jsonString(j, "resourceBaseURL", resourceBaseURL);
  currentCurrency = jsonString(j, "currentCurrency", currentCurrency);
  wideTable = jsonBool(j, "wideTable", wideTable);
  showsBlindAndNameLabel = jsonBool(j, "showsBlindAndNameLabel", showsBlindAndNameLabel);
  depositEnabled = jsonBool(j, "depositEnabled", depositEnabled);
  currencyDisplayMode = jsonBool(j, "currencyDisplayMode", currencyDisplayMode);
  showsWithdrawPage = jsonBool(j, "showsWithdrawPage", showsWithdrawPage);
  showsHistoryPage = jsonBool(j, "showsHistoryPage", showsHistoryPage);
  showsVerificationPage = jsonBool(j, "showsVerificationPage", showsVerificationPage);
  showsTransferPage = jsonBool(j, "showsTransferPage", showsTransferPage);
  symbolCurrency = jsonBool(j, "symbolCurrency", symbolCurrency);
  usesColourSetText = jsonBool(j, "usesColourSetText", usesColourSetText);
  tableImageName = jsonString(j, "tableImage", tableImageName);
  wideTableImageName = jsonString(j, "wideTableImage", wideTableImageName);
  backgroundImageName = jsonString(j, "backgroundImage", backgroundImageName);
  cardBackImageName = jsonString(j, "cardBackImage", cardBackImageName);
  if (auto r = jsonOptionalDouble(j, "cardSizeRatio"); r && *r > 0.25 && *r < 4) cardSizeRatio = *r;
  if (jsonIsArray(j, "currencies")) {
    currencies.clear();
    for (const auto& c : jsonArray(j, "currencies"))
      currencies.push_back({jsonString(c, "identifier"), jsonString(c, "code")});
  }
  if (jsonIsArray(j, "lobbySectionsHidden")) {
    lobbySectionsHidden.clear();
    for (const auto& flag : jsonArray(j, "lobbySectionsHidden"))
      lobbySectionsHidden.push_back(flag.is_boolean() && flag.get<bool>());
  }
  if (auto v = jsonOptionalInt(j, "selectedLobbySection")) selectedLobbySection = static_cast<int>(*v);
  SkinFeatures::shared().apply(j);
  SkinFeatures::shared().ownLook = SkinLook{colors, tableImageName, backgroundImageName, cardBackImageName, cardSizeRatio};
}

}  // namespace engine
