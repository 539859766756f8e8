#pragma once
// The design system's fonts and text styles. The families are the skin's (set when its font
// files are loaded, see FontLoader); until then they are fonts every desktop here has.

#include <string>

#include "platform/ui/Font.h"

namespace design {

inline constexpr const char* kDefaultRegularFamily = "Noto Sans";
inline constexpr const char* kDefaultBoldFamily = "Noto Sans";

ui::Font customFont(double size);
ui::Font customBoldFont(double size);
// The display face of big figures (the jackpots); a desktop without it draws its default face.
inline constexpr const char* kDisplayFamily = "Anton";
ui::Font displayFont(double size);

const std::string& regularFamily();
const std::string& boldFamily();
void setRegularFamily(std::string family);
void setBoldFamily(std::string family);
// Back to the default families.
void resetFontFamilies();

// Text styles, in the design system's fonts (through AppFont, so the factories apply).
ui::Font appBody();      // 17 points
ui::Font appCaption();   // 12 points
ui::Font appFootnote();  // 13 points

}  // namespace design
