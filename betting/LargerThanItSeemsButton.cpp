#include "betting/LargerThanItSeemsButton.h"

namespace betting {

bool LargerThanItSeemsButton::pointInside(ui::Point p) const {
  ui::Rect b = bounds();
  return p.x >= b.x() - kSlop && p.x <= b.x() + b.width() + kSlop && p.y >= b.y() - kSlop &&
         p.y <= b.y() + b.height() + kSlop;
}

}  // namespace betting
