#pragma once
// An attribute of a layout item (a view or a guide), as the constraint language refers to it.

namespace layout {

class LayoutItem;

enum class Attribute {
  notAnAttribute,
  left, right, top, bottom, leading, trailing, width, height, centerX, centerY,
  firstBaseline, lastBaseline,
  leftMargin, rightMargin, topMargin, bottomMargin, leadingMargin, trailingMargin,
  centerXWithinMargins, centerYWithinMargins,
};

const char* attributeName(Attribute a);

// One item's attribute: view->bottomAnchor(), guide.topAnchor().
struct Anchor {
  LayoutItem* item = nullptr;
  Attribute attribute = Attribute::notAnAttribute;
};

}  // namespace layout
