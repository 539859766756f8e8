#include "layout/LayoutEngine.h"

#include <iostream>

#include "layout/LayoutConstraint.h"

namespace layout {

struct LayoutEngine::Vars {};

void logWarning(const std::string& message) { std::cerr << "layout: " << message << "\n"; }

LayoutEngine::LayoutEngine(LayoutItem* root) : root_(root) {}
LayoutEngine::~LayoutEngine() {
  for (LayoutConstraint* c : std::vector<LayoutConstraint*>(installed_)) c->setEngine(nullptr);
}

LayoutEngine* LayoutEngine::engineFor(LayoutItem* container) {
  for (LayoutItem* x = container; x; x = x->layoutParent())
    if (LayoutEngine* e = x->ownLayoutEngine()) return e;
  return nullptr;
}

void LayoutEngine::install(LayoutConstraint* c) {
  c->setEngine(this);
  installed_.push_back(c);
}
void LayoutEngine::uninstall(LayoutConstraint* c) {
  c->setEngine(nullptr);
  std::erase(installed_, c);
}
void LayoutEngine::constantChanged(LayoutConstraint*) {}
void LayoutEngine::intrinsicSizeChanged(LayoutItem*) {}
void LayoutEngine::frameChangedByHand(LayoutItem*) {}
void LayoutEngine::guideInsetsChanged(LayoutItem*) {}
void LayoutEngine::forget(LayoutItem*) {}
bool LayoutEngine::solve(foundation::Size) {
  dirty_ = false;
  return false;
}
foundation::Size LayoutEngine::fittingSize(foundation::Size target) { return target; }
std::string LayoutEngine::dump() const { return {}; }

}  // namespace layout
