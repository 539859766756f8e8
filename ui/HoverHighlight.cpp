#include "ui/HoverHighlight.h"

#include <any>
#include <memory>

#include "platform/ui/HoverGestureRecognizer.h"

namespace app {
namespace {

const char kHoverBackgroundColorKey = 0;
const char kNormalBackgroundColorKey = 0;

std::optional<ui::Color> colorFor(const ui::View& view, const void* key) {
  const std::any* value = view.associatedValue(key);
  if (!value) return std::nullopt;
  if (auto* c = std::any_cast<ui::Color>(value)) return *c;
  return std::nullopt;
}

void store(ui::View& view, const void* key, std::optional<ui::Color> color) {
  view.setAssociatedValue(key, color ? std::any(*color) : std::any{});
}

}  // namespace

std::optional<ui::Color> hoverBackgroundColor(const ui::View& view) {
  return colorFor(view, &kHoverBackgroundColorKey);
}
void setHoverBackgroundColor(ui::View& view, std::optional<ui::Color> color) {
  store(view, &kHoverBackgroundColorKey, color);
}
std::optional<ui::Color> normalBackgroundColor(const ui::View& view) {
  return colorFor(view, &kNormalBackgroundColorKey);
}
void setNormalBackgroundColor(ui::View& view, std::optional<ui::Color> color) {
  store(view, &kNormalBackgroundColorKey, color);
}

void handleGesture(ui::View& target, ui::GestureRecognizer& sender) {
  ui::View* source = sender.view();
  if (sender.state() != ui::GestureRecognizer::State::ended) {
    target.setCursor(ui::Cursor::pointingHand);
    if (auto c = source ? hoverBackgroundColor(*source) : std::nullopt) target.setBackgroundColor(*c);
  } else {
    target.setCursor(ui::Cursor::arrow);
    if (auto c = source ? normalBackgroundColor(*source) : std::nullopt) target.setBackgroundColor(*c);
  }
}

void addHoverHighlight(ui::View& view, ui::Color hoverColor) {
  setHoverBackgroundColor(view, hoverColor);
  setNormalBackgroundColor(view, view.backgroundColor());  // clear when it has none
  std::weak_ptr<ui::View> weak = view.weak_from_this();
  view.addGestureRecognizer(std::make_shared<ui::HoverGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto v = weak.lock()) handleGesture(*v, g);
  }));
}

}  // namespace app
