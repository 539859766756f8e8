#pragma once
// A radio row inside a declarative view: the platform row made once, its view model applied
// on creation and on every update.

#include <memory>

#include "platform/declarative/Elements.h"
#include "ui/RadioView.h"

namespace app {

struct RadioViewWrapper {
  RadioViewViewModel viewModel;

  declarative::Node body() const {
    auto model = viewModel;
    return declarative::ViewRepresentable(
        [model] {
          auto view = ui::View::make<RadioView>();
          view->setViewModel(model);
          return std::static_pointer_cast<ui::View>(view);
        },
        [model](ui::View& view) {
          if (auto* radio = dynamic_cast<RadioView*>(&view)) radio->setViewModel(model);
        });
  }
};

}  // namespace app
