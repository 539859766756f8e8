#include "platform/engine/SkinFeatures.h"

namespace engine {

using namespace foundation;

namespace {
std::array<Rgba, 11> darkColors() {
  return {Rgba{18, 22, 30},  Rgba{30, 36, 48},    Rgba{42, 50, 66},    Rgba{58, 64, 78},
          Rgba{64, 72, 88},  Rgba{190, 196, 208}, Rgba{255, 255, 255}, Rgba{255, 196, 0},
          Rgba{255, 170, 0}, Rgba{255, 120, 0},   Rgba{120, 128, 142}};
}

std::array<Rgba, 11> lightColors() {
  // A lighter slate with a blue accent; texts stay light enough on it.
  return {Rgba{44, 62, 88},   Rgba{58, 80, 110},   Rgba{72, 96, 130},   Rgba{84, 104, 134},
          Rgba{96, 118, 150}, Rgba{214, 224, 238}, Rgba{255, 255, 255}, Rgba{120, 200, 255},
          Rgba{90, 180, 255}, Rgba{40, 130, 230},  Rgba{150, 166, 190}};
}

SkinFeatureSettings defaultFeatureSettings() {
  SkinFeatureSettings f;
  f.cashierEnabled = true;
  f.legalEnabled = true;
  f.privacyPolicyURL = "https://zarvo.local/privacy";
  f.termsURL = "https://zarvo.local/terms";
  f.responsibleGamingURL = "https://zarvo.local/responsible-gaming";
  f.helpEnabled = true;
  f.helpOptions = std::vector<HelpOption>{{"mail", "E-mail support", "mailto:support@zarvo.local", ""},
                                          {"faq", "Help centre", "https://zarvo.local/help", ""}};
  f.showVerification = true;
  f.rakebackEnabled = true;
  return f;
}
}  // namespace

SkinFeatureSettings SkinFeatureSettings::fromJson(const Json& j) {
  SkinFeatureSettings f;
  auto flag = [&](const char* key, std::optional<bool>& out) {
    if (const Json* v = jsonMember(j, key); v && v->is_boolean()) out = v->get<bool>();
  };
  auto text = [&](const char* key, std::optional<std::string>& out) { out = jsonOptionalString(j, key); };
  flag("cashierEnabled", f.cashierEnabled);
  flag("legalEnabled", f.legalEnabled);
  text("privacyPolicyURL", f.privacyPolicyURL);
  text("termsURL", f.termsURL);
  text("responsibleGamingURL", f.responsibleGamingURL);
  flag("helpEnabled", f.helpEnabled);
  flag("showVerification", f.showVerification);
  flag("rakebackEnabled", f.rakebackEnabled);
  if (jsonIsArray(j, "helpOptions")) {
    std::vector<HelpOption> options;
    for (const auto& o : jsonArray(j, "helpOptions"))
      if (o.is_object())
        options.push_back(
            {jsonString(o, "id"), jsonString(o, "title"), jsonString(o, "link"), jsonString(o, "iconURL")});
    f.helpOptions = std::move(options);
  }
  return f;
}

SkinFeatures& SkinFeatures::shared() {
  static SkinFeatures instance;
  return instance;
}

void SkinFeatures::resetToDefault() {
  featureSettings = defaultFeatureSettings();
  rakeback = true;
  runItTwice = true;
  darerurosEnabled = false;
  pointsFigure = 2000;
  fourColourDeck = false;
  themeLooks = {{"dark", SkinLook{darkColors(), "table/felt", "table/background", "cards/back", 1.0}},
                {"light", SkinLook{lightColors(), "table/felt_blue", "table/background_blue", "cards/back_red", 1.0}}};
}

void SkinFeatures::apply(const Json& j) {
  if (const Json* f = jsonMember(j, "featureSettings")) {
    if (f->is_object())
      featureSettings = SkinFeatureSettings::fromJson(*f);
    else if (f->is_null())
      featureSettings.reset();
  }
  rakeback = jsonBool(j, "rakeback", rakeback);
  runItTwice = jsonBool(j, "runItTwice", runItTwice);
  darerurosEnabled = jsonBool(j, "darerurosEnabled", darerurosEnabled);
  if (auto v = jsonOptionalInt(j, "pointsFigure")) pointsFigure = static_cast<int>(*v);
}

}  // namespace engine
