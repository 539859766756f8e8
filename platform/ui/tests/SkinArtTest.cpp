// The default skin's artwork, as the client asks for it by name: every image is there, decodes,
// has the proportions its views are laid out for, and cards carry their suit's colour.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ResourcePaths.h"

using namespace ui;
using foundation::Size;
namespace fs = std::filesystem;

namespace {

const std::string kRanks = "23456789TJQKA";
const std::string kSuits = "SHDC";

std::vector<std::string> cardNames(const std::string& suffix) {
  std::vector<std::string> names;
  for (char s : kSuits)
    for (char r : kRanks) names.push_back(std::string("cards/") + r + s + suffix);
  return names;
}

// Pixels whose alpha is above the threshold.
int coveredPixels(cairo_surface_t* s, unsigned threshold = 0) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s), count = 0;
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) > threshold) ++count;
  return count;
}

enum class Ink { red, black, blue, green, unclear };

// The dominant colour of a card's printing: saturated or dark pixels, the white paper and the
// light court tint left out.
Ink dominantInk(cairo_surface_t* s) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int counts[4] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      if ((p >> 24) < 250) continue;
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (std::min({r, g, b}) > 150) continue;
      if (r > g + 60 && r > b + 60)
        ++counts[0];
      else if (std::max({r, g, b}) < 80)
        ++counts[1];
      else if (b > r + 60 && b > g + 20)
        ++counts[2];
      else if (g > r + 40 && g > b + 20)
        ++counts[3];
    }
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (counts[i] > counts[best]) best = i;
  return counts[best] > 30 ? static_cast<Ink>(best) : Ink::unclear;
}

void expectImage(const std::string& name, double aspect) {
  SCOPED_TRACE(name);
  auto image = Image::named(name);
  ASSERT_TRUE(image) << "missing image " << name;
  Size size = image->size();
  ASSERT_GT(size.width, 0);
  ASSERT_GT(size.height, 0);
  EXPECT_NEAR(size.width / size.height, aspect, 1e-6);
  cairo_surface_t* s = image->surface({size.width * 2, size.height * 2});
  ASSERT_NE(s, nullptr);
  EXPECT_GT(coveredPixels(s), 0) << "renders nothing";
}

}  // namespace

TEST(SkinArtTest, EveryCardFaceOfBothDecksAndTheBackArePokerCards) {
  for (const char* suffix : {"", "_4c"})
    for (const auto& name : cardNames(suffix)) expectImage(name, 5.0 / 7.0);
  expectImage("cards/back", 5.0 / 7.0);
  expectImage("cards/placeholder", 5.0 / 7.0);
}

TEST(SkinArtTest, CardsAreOpaqueAndCarryTheirSuitColourAtTableSize) {
  struct Case {
    const char* suffix;
    char suit;
    Ink ink;
  };
  const Case cases[] = {{"", 'S', Ink::black},  {"", 'C', Ink::black},    {"", 'H', Ink::red},
                        {"", 'D', Ink::red},    {"_4c", 'S', Ink::black}, {"_4c", 'C', Ink::green},
                        {"_4c", 'H', Ink::red}, {"_4c", 'D', Ink::blue}};
  for (const auto& c : cases)
    for (char r : kRanks) {
      std::string name = std::string("cards/") + r + c.suit + c.suffix;
      SCOPED_TRACE(name);
      auto image = Image::named(name);
      ASSERT_TRUE(image);
      // Table cards are about 40 to 60 points wide.
      cairo_surface_t* s = image->surface({48, 67});
      EXPECT_EQ(dominantInk(s), c.ink);
      // The paper fills the card apart from its rounded corners.
      EXPECT_GT(coveredPixels(s, 250), 48 * 67 * 9 / 10);
    }
}

TEST(SkinArtTest, ChipsMarkersAndAvatarsAreRound) {
  std::vector<std::string> names = {"chips/stack",    "table/dealer_button", "table/small_blind",  "table/big_blind",
                                    "table/straddle", "avatars/empty_seat",  "skin/defaultAvatar", "skin/dealer"};
  for (const char* v : {"1", "5", "25", "100", "500", "1K", "5K", "25K"})
    names.push_back(std::string("chips/chip_") + v);
  for (int i = 1; i <= 12; ++i)
    names.push_back(std::string("avatars/avatar_") + (i < 10 ? "0" : "") + std::to_string(i));
  for (const auto& n : names) expectImage(n, 1.0);
}

TEST(SkinArtTest, ImagesTheSkinAndTheClientAskForByName) {
  struct Group {
    std::vector<std::string> names;
    double aspect;
  };
  std::vector<Group> groups = {
      {{"skin/ctaMain", "skin/ctaSide", "skin/ctaAccent", "skin/ctaMainThemed", "skin/ctaSideThemed",
        "skin/ctaAccentThemed", "skin/ctaFold", "skin/ctaCall", "skin/ctaRaise", "skin/ctaCancel", "skin/ctaSelected",
        "skin/cta", "cta_login", "cta_register", "cta_accent"},
       200.0 / 48.0},
      {{"skin/ctaExpand",
        "skin/popupClose",
        "skin/popupOverlay",
        "skin/back",
        "skin/loginCheckboxOn",
        "skin/loginCheckboxOff",
        "login_checkbox_on",
        "login_checkbox_off",
        "skin/topBarSettings",
        "skin/topBarExit",
        "skin/topBarAdd",
        "skin/filter",
        "skin/info",
        "skin/hamburger",
        "skin/stopwatch",
        "skin/note",
        "skin/mutePlayer",
        "skin/updown",
        "skin/macLogoutIcon",
        "skin/verticalPlus",
        "skin/verticalMinus",
        "skin/bottomBarPlus",
        "skin/bottomBarMinus",
        "skin/loginUserIcon",
        "skin/loginPassIcon",
        "skin/rock",
        "skin/sideDrawerTicket",
        "skin/handIdStarActive",
        "skin/proMark",
        "skin/tableSettingsMarker",
        "skin/loginLogo",
        "skin/lobbyLogo",
        "skin/bottomBarSliderPointer",
        "skin/verticalSliderOpen",
        "icon_mute",
        "lobby_play",
        "note_cancel",
        "check",
        "checkmark",
        "xmark",
        "settings",
        "home",
        "leave",
        "navbar_logo"},
       1.0},
      {{"skin/switchOn", "skin/switchOff"}, 52.0 / 32.0},
      {{"skin/topBarPreviewActive", "skin/topBarPreviewInactive", "top_bar_preview_active", "top_bar_preview_inactive",
        "top_bar_preview_notification"},
       70.0 / 44.0},
      {{"skin/tabInactive"}, 120.0 / 36.0},
      {{"skin/botomBarSliderBarFull", "skin/bottomBarSliderEmpty"}, 25.0},
      {{"skin/signUpBg", "skin/tournamentBg", "sign_up_bg"}, 4.0 / 3.0},
      {{"take_a_seat", "player_frame_default"}, 140.0 / 48.0},
      {{"lobby_marker"}, 4.0},
  };
  Group square{{}, 1.0};
  for (const char* icon :
       {"settings",  "menu",      "chat",   "history", "cashier", "lobby", "info", "search", "filter", "sound_on",
        "sound_off", "close",     "back",   "plus",    "minus",   "check", "star", "user",   "lock",   "logout",
        "note",      "stopwatch", "ticket", "updown",  "home",    "leave", "add",  "rock"})
    square.names.push_back(std::string("icons/") + icon);
  // Names built from a base name and a state suffix.
  for (const char* base :
       {"tab_home", "tab_poker", "tab_deposit", "tab_withdraw", "tab_casino", "tab_account", "icon_history",
        "icon_chat", "icon_sticker", "icon_predefined", "lobby_icon_ring", "lobby_icon_tourney", "lobby_icon_sng",
        "lobby_icon_spin", "skin/tab_deposit", "skin/tab_withdraw", "skin/icon_history"})
    for (const char* state : {"_active", "_inactive"}) square.names.push_back(std::string(base) + state);
  for (int i = 0; i <= 10; ++i)
    square.names.push_back(std::string("slider_chip_") + (i < 10 ? "0" : "") + std::to_string(i));
  groups.push_back(square);
  for (const auto& g : groups)
    for (const auto& n : g.names) expectImage(n, g.aspect);
}

TEST(SkinArtTest, EveryShippedSvgDecodesAndRenders) {
  fs::path root = fs::path(resourcesRoot()) / "images";
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".svg") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    auto image = Image::fromFile(entry.path().string());
    ASSERT_TRUE(image);
    EXPECT_GT(coveredPixels(image->surface()), 0);
  }
  EXPECT_GT(seen, 200);
}
