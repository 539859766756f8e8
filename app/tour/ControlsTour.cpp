#include "app/tour/ControlsTour.h"

#include "app/gallery/ControlsComponents.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "ui/ZARVOTextField.h"

namespace app {

bool tourControlsComponents(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto window = ui::View::make<ui::Window>(ui::Size{1100, 800});
  auto sheet = makeControlsComponentsSheet();
  window->addSubview(sheet);
  viewlayer::makeEdgesEqualToSuperview(*sheet);
  window->setVisible(true);
  window->setKeyWindow(true);
  loop.advance(0.1);

  // In use: the second segment chosen, a radio row ticked, a confirmation that does not match
  // its password, and the pointer resting on the last radio row.
  ui::testing::EventGenerator gen(*window);
  gen.tapById(std::string(kControlsSegmentPrefix) + "1");
  gen.tapById(std::string(kControlsRadioPrefix) + "1");
  if (auto confirm = std::dynamic_pointer_cast<ZARVOTextField>(gen.findById(kControlsPasswordField))) {
    gen.click(*confirm->textField());
    gen.typeText("hunter2");
  }
  if (auto row = gen.findById(std::string(kControlsRadioPrefix) + "2")) {
    ui::Rect r = row->convertRectTo(row->bounds(), nullptr);
    gen.moveMouse({r.midX(), r.midY()});
  }
  loop.advance(0.5);
  return shoot(*window, "components-controls");
}

}  // namespace app
