#pragma once
// A declarative "caption: value" line, the caption (with its colon) in one colour and the
// value in another; font and size come from around it.

#include <string>

#include "platform/declarative/Node.h"

namespace app {

struct TwoColorLabelView {
  std::string one;
  std::string two;
  ui::Color color1;
  ui::Color color2;

  declarative::Node body() const;
};

}  // namespace app
