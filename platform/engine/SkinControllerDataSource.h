#pragma once
// Skin-level settings that controllers read (created at launch; set up after login), and the
// skin's table pictures by role.

#include <optional>
#include <string>

namespace engine {

class SkinControllerDataSource {
 public:
  static SkinControllerDataSource& shared();
  void setup() { isSetUp_ = true; }
  bool isSetUp() const { return isSetUp_; }
  int chipSliderMode = 0;

  // The skin's image names (Skin::shared()).
  static std::string tableImageViewName();
  static std::string wideTableImageViewName();
  static std::string backgroundImageViewName();
  static std::string cardsBackImageViewName();
  // Previews of the skin for the settings: nothing where the skin has no such picture.
  static std::optional<std::string> previewBgImageViewName();
  static std::optional<std::string> previewTableImageViewName();
  static std::optional<std::string> previewCardsBackImageViewName();
  static std::optional<std::string> previewCardsImageViewName();
  static double cardSizeRatio();

 private:
  SkinControllerDataSource() = default;
  bool isSetUp_ = false;
};

}  // namespace engine
