#pragma once
// The skin's images by role, as resource names under resources/images/ (ui::Image::named loads
// one; any may be missing).

#include <string>

namespace engine {

class SkinImages {
 public:
  // Any skin image's resource name from its name in the skin.
  static std::string named(const std::string& name);

  static std::string popupOverlay() { return named("popupOverlay"); }
  static std::string tournamentBg() { return named("tournamentBg"); }
  static std::string signUpBg() { return named("signUpBg"); }
  static std::string loginLogo() { return named("loginLogo"); }
  static std::string popupClose() { return named("popupClose"); }
  static std::string back() { return named("back"); }
  static std::string ctaMain() { return named("ctaMain"); }
  static std::string ctaSide() { return named("ctaSide"); }
  static std::string ctaAccent() { return named("ctaAccent"); }
  static std::string ctaMainThemed() { return named("ctaMainThemed"); }
  static std::string ctaSideThemed() { return named("ctaSideThemed"); }
  static std::string ctaAccentThemed() { return named("ctaAccentThemed"); }
  static std::string ctaFold() { return named("ctaFold"); }
  static std::string ctaCall() { return named("ctaCall"); }
  static std::string ctaRaise() { return named("ctaRaise"); }
  static std::string switchOn() { return named("switchOn"); }
  static std::string switchOff() { return named("switchOff"); }
  static std::string loginCheckboxOn() { return named("loginCheckboxOn"); }
  static std::string loginCheckboxOff() { return named("loginCheckboxOff"); }
  static std::string botomBarSliderBarFull() { return named("botomBarSliderBarFull"); }
  static std::string bottomBarSliderEmpty() { return named("bottomBarSliderEmpty"); }
  static std::string bottomBarSliderPointer() { return named("bottomBarSliderPointer"); }
  static std::string verticalSliderOpen() { return named("verticalSliderOpen"); }
  static std::string lobbyLogo() { return named("lobbyLogo"); }
  static std::string updown() { return named("updown"); }
  static std::string stopwatch() { return named("stopwatch"); }
  static std::string tabInactive() { return named("tabInactive"); }
  static std::string loginUserIcon() { return named("loginUserIcon"); }
  static std::string loginPassIcon() { return named("loginPassIcon"); }
  static std::string ctaSelected() { return named("ctaSelected"); }
  static std::string chatBubble() { return named("chatBubble"); }
};

}  // namespace engine
