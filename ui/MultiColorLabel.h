#pragma once
// A caption and a value on one line, each in its own colour: "caption value", joined by one
// space, in the design system's font at 13.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class MultiColorLabel : public BaseView {
 public:
  MultiColorLabel(Passkey key, ui::Color leftColor, ui::Color rightColor);
  std::string typeName() const override { return "MultiColorLabel"; }

  std::shared_ptr<LabelText> label;
  ui::Color leftColor;
  ui::Color rightColor;

  void setupView() override;
  void setText(const std::string& left, const std::string& right);
};

}  // namespace app
