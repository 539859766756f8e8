#pragma once
// The view layer's layout helpers for any view. Each works through the view's own made
// constraints (LayoutItem::makeConstraints), so remakeConstraints and stickConstraints replace
// what these set earlier.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/viewlayer/Stick.h"

namespace ui {
class StackView;
class View;
}  // namespace ui

namespace viewlayer {

// Pins the four edges to the superview's, inset on each side. Needs a superview (logged and
// ignored without one).
void fillBackground(ui::View& view, double inset = 0);
void fillBackground(ui::View& view, const foundation::EdgeInsets& insets);
void makeEdgesEqualToSuperview(ui::View& view);

// Applies this layout alone: the constraints the view made earlier (through any helper here
// or makeConstraints) are dropped first, so applying layouts in turn leaves the last one.
void stickConstraints(ui::View& view, const std::vector<Stick>& layout);

// The view's corner radius, clipping its content to the rounded bounds (the desktop rounds
// everywhere, so "if applicable" always applies).
void cornerRadiusIfApplicable(ui::View& view, double radius);

// A column of arranged views, each as wide as the stack, `spacing` points apart.
void setupVertical(ui::StackView& stack, double spacing);
// A row of arranged views sharing the stack's width equally, `spacing` points apart, each as
// high as the stack (rows of answers and choices, whose titles differ in length).
void setupHorizontal(ui::StackView& stack, double spacing);

}  // namespace viewlayer
