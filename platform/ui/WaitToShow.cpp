#include "platform/ui/WaitToShow.h"

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

namespace {

// Few views wait at a time (a closed chat panel's lists, a list in a tab not chosen): a list
// scanned as views show costs less than a mark on every view.
std::vector<std::weak_ptr<View>>& waiting() {
  static std::vector<std::weak_ptr<View>> views;
  return views;
}

}  // namespace

bool isShownInWindow(const View& view) {
  for (const View* v = &view; v; v = v->superview())
    if (v->isHidden()) return false;
  return view.window() != nullptr;
}

void layoutWhenShown(View& view) {
  auto& views = waiting();
  for (const auto& w : views)
    if (w.lock().get() == &view) return;
  views.push_back(view.weak_from_this());
}

void layoutShownViews(const Window& window) {
  auto& views = waiting();
  if (views.empty()) return;
  std::vector<std::shared_ptr<View>> shown;
  std::erase_if(views, [&](const std::weak_ptr<View>& w) {
    auto v = w.lock();
    if (!v) return true;
    if (v->window() != &window || !isShownInWindow(*v)) return false;
    shown.push_back(std::move(v));
    return true;
  });
  for (const auto& v : shown) v->setNeedsLayout();
}

}  // namespace ui
