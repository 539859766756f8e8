#pragma once
// A plain view filled with one colour: what painter tests build their trees from.

#include <memory>

#include "platform/ui/View.h"

namespace render::testing {

inline std::shared_ptr<ui::View> box(foundation::Rect frame, ui::Color c) {
  auto v = ui::View::make<ui::View>(frame);
  v->setBackgroundColor(c);
  return v;
}

}  // namespace render::testing
