#include "viewlayer/LabelText.h"

#include "design/AppFont.h"
#include "design/ColorManager.h"

namespace viewlayer {

LabelText::LabelText() : LabelText(std::string()) {}

LabelText::LabelText(std::string text) : ui::Label(std::move(text)) {
  setFont(design::AppFont::customFont(14));
  setTextColor(design::ColorManager::colors()[6]);
}

}  // namespace viewlayer
