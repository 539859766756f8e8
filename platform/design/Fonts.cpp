#include "platform/design/Fonts.h"

#include "platform/design/AppFont.h"

namespace design {

namespace {

struct Families {
  std::string regular = kDefaultRegularFamily;
  std::string bold = kDefaultBoldFamily;
};

Families& families() {
  static Families f;
  return f;
}

}  // namespace

// The bold face is asked for by weight as well as by family: a skin whose bold file is a face of
// the regular family gets that face, one with a family of its own gets its only face.
ui::Font customFont(double size) { return {families().regular, size, ui::FontWeight::regular, false}; }
ui::Font customBoldFont(double size) { return {families().bold, size, ui::FontWeight::bold, false}; }
ui::Font displayFont(double size) { return {kDisplayFamily, size, ui::FontWeight::regular, false}; }

const std::string& regularFamily() { return families().regular; }
const std::string& boldFamily() { return families().bold; }
void setRegularFamily(std::string family) { families().regular = std::move(family); }
void setBoldFamily(std::string family) { families().bold = std::move(family); }
void resetFontFamilies() { families() = Families{}; }

ui::Font appBody() { return AppFont::customFont(17); }
ui::Font appCaption() { return AppFont::customFont(12); }
ui::Font appFootnote() { return AppFont::customFont(13); }

}  // namespace design
