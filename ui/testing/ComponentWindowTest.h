#pragma once
// A test of a shared component on virtual time: a window to put it in, input through the event
// generator, frames read in window points after a layout pass, and the skin, the design
// system's colours and the recorded sounds reset around each case. Test binaries only.

#include <memory>

#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinControllerDataSource.h"
#include "platform/engine/SoundManager.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app::testing {

class ComponentWindowTest : public runloop::testing::VirtualTimeTest {
 protected:
  ComponentWindowTest() {
    resetLooks();
    window = ui::View::make<ui::Window>(ui::Size{800, 600});
    gen = std::make_unique<ui::testing::EventGenerator>(*window);
  }
  ~ComponentWindowTest() override { resetLooks(); }

  static void resetLooks() {
    engine::Skin::shared().resetToDefault();
    design::ColorManager::reset();
    engine::SkinControllerDataSource::shared().chipSliderMode = 0;
    engine::SoundManager::shared().clearRecord();
  }

  // Puts the view into the window at a frame of its own and lays the window out.
  template <typename T>
  std::shared_ptr<T> place(std::shared_ptr<T> view, ui::Rect frame) {
    view->setFrame(frame);
    window->addSubview(view);
    window->layoutIfNeeded();
    return view;
  }

  ui::Rect frameInWindow(const ui::View& v) {
    window->layoutIfNeeded();
    return v.convertRectTo(v.bounds(), nullptr);
  }
  ui::Point centerInWindow(const ui::View& v) {
    ui::Rect r = frameInWindow(v);
    return {r.midX(), r.midY()};
  }

  std::shared_ptr<ui::Window> window;
  std::unique_ptr<ui::testing::EventGenerator> gen;
};

}  // namespace app::testing
