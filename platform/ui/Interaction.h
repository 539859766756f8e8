#pragma once
// An interaction: behaviour added to a view from outside (View::addInteraction), such as the
// reaction to the desktop pointer. The view holds it; it refers to its view weakly.

#include <memory>
#include <string>

namespace ui {

class View;

class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual std::string typeName() const { return "Interaction"; }
  View* view() const { return view_.lock().get(); }
  std::shared_ptr<View> viewShared() const { return view_.lock(); }

 protected:
  // Told when the interaction is added to a view or taken off it (null).
  virtual void didMoveToView(View* view) {}

 private:
  friend class View;
  std::weak_ptr<View> view_;
};

}  // namespace ui
