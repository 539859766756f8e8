#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/gallery/ControlsComponents.h"
#include "app/gallery/Gallery.h"
#include "platform/engine/Localisation.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/PokerSwitch.h"
#include "ui/RadioView.h"
#include "ui/SelectableButton.h"
#include "ui/ZARVOTextField.h"

namespace app {
namespace {

class ControlsGalleryTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    window = makeGalleryWindow();
    window->setVisible(true);
    window->setKeyWindow(true);
    gen = std::make_unique<ui::testing::EventGenerator>(*window);
    ASSERT_TRUE(gen->tapById(kGalleryClientControlsButton));
    sheet = window->findById(kControlsSheet);
    ASSERT_NE(sheet, nullptr);
  }
  template <typename T>
  std::shared_ptr<T> byId(const std::string& id) {
    return std::dynamic_pointer_cast<T>(gen->findById(id));
  }
  std::shared_ptr<ui::Window> window;
  std::unique_ptr<ui::testing::EventGenerator> gen;
  std::shared_ptr<ui::View> sheet;
};

TEST_F(ControlsGalleryTest, TheSheetShowsEveryControlOfTheClientAndClosesAgain) {
  std::set<std::string> types;
  std::vector<std::shared_ptr<ui::View>> todo{sheet};
  while (!todo.empty()) {
    auto v = todo.back();
    todo.pop_back();
    types.insert(v->typeName());
    for (auto& s : v->subviews()) todo.push_back(s);
  }
  for (const char* type : {"PokerSwitch", "SelectableButton", "RadioView", "ExpandView", "BouncyView", "ZARVOTextField",
                           "IndentedTextField", "CenteredThumbSlider", "VerticalSlider"})
    EXPECT_TRUE(types.count(type)) << type;
  ASSERT_TRUE(gen->tapById(kGalleryClientControlsClose));
  EXPECT_EQ(window->findById(kControlsSheet), nullptr);
}

TEST_F(ControlsGalleryTest, TheSheetsControlsWorkAsTheirOwnersUseThem) {
  auto sw = byId<PokerSwitch>(std::string(kControlsSwitchPrefix) + "1");
  ASSERT_NE(sw, nullptr);
  bool was = sw->isOn();
  gen->click(*sw);
  EXPECT_NE(sw->isOn(), was);

  auto segment = byId<SelectableButton>(std::string(kControlsSegmentPrefix) + "2");
  ASSERT_NE(segment, nullptr);
  gen->click(*segment);
  EXPECT_TRUE(segment->isSelected());
  EXPECT_FALSE(byId<SelectableButton>(std::string(kControlsSegmentPrefix) + "0")->isSelected());

  auto radio = byId<RadioView>(std::string(kControlsRadioPrefix) + "2");
  gen->click(*radio);
  EXPECT_TRUE(radio->viewModel()->isOn);
  EXPECT_FALSE(byId<RadioView>(std::string(kControlsRadioPrefix) + "0")->viewModel()->isOn);

  auto confirm = byId<ZARVOTextField>(kControlsPasswordField);
  ASSERT_NE(confirm, nullptr);
  gen->click(*confirm->textField());
  gen->typeText("x");
  EXPECT_TRUE(confirm->isError());
  EXPECT_EQ(confirm->errorMessageLabel()->text(), engine::clean("TEXT.WRONGPASSWORD"));
  gen->pressKey(ui::Key::backspace);
  EXPECT_FALSE(confirm->isError());
  EXPECT_EQ(confirm->errorMessageLabel()->text(), "");
}

}  // namespace
}  // namespace app
