#pragma once
// Hover highlighting for any view: two colours stored with the view, the background while the
// pointer is over it and the background otherwise, switched by a hover recogniser together
// with the hand and arrow cursors.

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace app {

std::optional<ui::Color> hoverBackgroundColor(const ui::View& view);
void setHoverBackgroundColor(ui::View& view, std::optional<ui::Color> color);
std::optional<ui::Color> normalBackgroundColor(const ui::View& view);
void setNormalBackgroundColor(ui::View& view, std::optional<ui::Color> color);

// What the hover recogniser's action does to its target: while hovering (any state but ended)
// the hand cursor and the recogniser's view's hover colour; once ended the arrow and that
// view's normal colour. A colour never stored leaves the background as it is.
void handleGesture(ui::View& target, ui::GestureRecognizer& sender);

// Prepares a view: the hover colour, its current background as the normal one, and a hover
// recogniser with the view as its target.
void addHoverHighlight(ui::View& view, ui::Color hoverColor);

}  // namespace app
