#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/SkinSettingsController.h"
#include "platform/design/ColorManager.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/SkinPieces.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

using engine::SkinHeaderSection;

class SkinSettingsTest : public testing::ConfigDirTest {
 protected:
  static void SetUpTestSuite() { ConfigDirTest::SetUpTestSuite(); }
  void SetUp() override {
    auto& store = foundation::Preferences::standard();
    for (const char* key : {"engine.skin_pieces", "engine.selected_theme", "engine.is_using_theme"}) store.remove(key);
    engine::Skin::shared().resetToDefault();
    listener.addListener(NotificationNames::themeChanged, [this](const Notification&) { ++themeChanges; });
  }
  void TearDown() override {
    window->setRootViewController(nullptr);
    runUntilIdle();
    engine::Skin::shared().resetToDefault();
  }
  static engine::EnginePreferences prefs() { return engine::EnginePreferences::standard(); }

  std::shared_ptr<SkinSettingsController> open() {
    screen = std::make_shared<SkinSettingsController>();
    window->setRootViewController(std::make_shared<ui::NavigationController>(screen));
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutPass();
    return screen;
  }
  std::shared_ptr<SkinCell> cell(int section, int item) {
    window->layoutPass();
    return std::dynamic_pointer_cast<SkinCell>(screen->collection->cellForItem(ui::IndexPath{section, item}));
  }
  void tapCell(int section, int item) {
    auto c = cell(section, item);
    ASSERT_TRUE(c) << section << "/" << item;
    gen.click(*c);
    runUntilIdle();
  }
  void tapSegment(int index) {
    gen.click(*screen->segmentControl->segment(index));
    runUntilIdle();
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1100, 760});
  ui::testing::EventGenerator gen{*window};
  std::shared_ptr<SkinSettingsController> screen;
  engine::ObservableClass listener;
  int themeChanges = 0;
};

TEST_F(SkinSettingsTest, OpensOnTheSkinsPiecesWithTheChosenOnesMarked) {
  open();
  EXPECT_EQ(screen->selectedSegmentControlIndex, 0);
  ASSERT_EQ(screen->collection->numberOfSections(), 5);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(screen->collection->numberOfItems(s), s == 4 ? 3 : 2) << s;
  // The first piece of each section and the medium cards are chosen before anything is.
  EXPECT_TRUE(cell(1, 0)->selectedSkinSetting);
  EXPECT_FALSE(cell(1, 1)->selectedSkinSetting);
  EXPECT_TRUE(cell(4, 1)->selectedSkinSetting);
  EXPECT_EQ(cell(4, 2)->labelView->text(), "Large");
  EXPECT_FALSE(cell(4, 2)->itemName());
  EXPECT_EQ(cell(1, 1)->itemName(), "table/felt_blue");
  EXPECT_EQ(cell(1, 0)->bgIv->image(), ui::Image::named(engine::SkinImages::named("tableSettingsMarker")));
  EXPECT_EQ(cell(1, 1)->bgIv->image(), ui::Image::named(engine::SkinImages::tabInactive()));
  EXPECT_EQ(screen->navigationView()->showRightButton(), false);
}

TEST_F(SkinSettingsTest, ChoosingAPieceTakesEffectOnTheSkinAndIsKept) {
  open();
  tapCell(static_cast<int>(SkinHeaderSection::table), 1);
  EXPECT_EQ(engine::Skin::shared().tableImageName, "table/felt_blue");
  EXPECT_TRUE(cell(1, 1)->selectedSkinSetting);
  EXPECT_FALSE(cell(1, 0)->selectedSkinSetting);
  EXPECT_EQ(screen->preview->tableImage, ui::Image::named("table/felt_blue"));
  tapCell(static_cast<int>(SkinHeaderSection::cardSize), 2);
  EXPECT_DOUBLE_EQ(engine::Skin::shared().cardSizeRatio, engine::SkinPieces::kCardSizeRatios[2]);
  // The second deck draws every face from the four-colour art; the first goes back to two.
  const auto ace = *engine::Card::fromString("AD");
  EXPECT_EQ(ace.getCardImage(true), "cards/AD");
  tapCell(static_cast<int>(SkinHeaderSection::deck), 1);
  EXPECT_TRUE(engine::SkinFeatures::shared().fourColourDeck);
  EXPECT_EQ(ace.getCardImage(true), "cards/AD_4c");
  EXPECT_EQ(engine::Card::fromString("2c")->getCardImage(false), "cards/2C_4c");
  EXPECT_EQ(themeChanges, 0);

  // A new screen, as after a restart, finds the choices stored.
  engine::Skin::shared().resetToDefault();
  EXPECT_EQ(ace.getCardImage(true), "cards/AD");
  engine::SkinPieces::applyChosenLook();
  EXPECT_EQ(engine::Skin::shared().tableImageName, "table/felt_blue");
  EXPECT_EQ(ace.getCardImage(true), "cards/AD_4c");
  tapCell(static_cast<int>(SkinHeaderSection::deck), 0);
  EXPECT_EQ(ace.getCardImage(true), "cards/AD");
  open();
  EXPECT_TRUE(cell(1, 1)->selectedSkinSetting);
}

TEST_F(SkinSettingsTest, SwitchingToThemesStoresTheFirstThemeAndTheColoursChange) {
  open();
  const auto before = engine::Skin::shared().colors;
  tapSegment(1);
  EXPECT_TRUE(prefs().isUsingTheme());
  EXPECT_EQ(prefs().selectedTheme(), "dark");
  EXPECT_EQ(themeChanges, 1);
  ASSERT_EQ(screen->collection->numberOfSections(), 1);
  EXPECT_EQ(screen->collection->numberOfItems(0), 2);
  EXPECT_EQ(cell(0, 1)->itemName(), "theme_mockup_light");
  EXPECT_TRUE(cell(0, 0)->selectedSkinSetting);

  // Tapping a theme stores it and marks it; nothing is posted.
  tapCell(0, 1);
  EXPECT_EQ(prefs().selectedTheme(), "light");
  EXPECT_TRUE(cell(0, 1)->selectedSkinSetting);
  EXPECT_FALSE(cell(0, 0)->selectedSkinSetting);
  EXPECT_EQ(themeChanges, 1);
  EXPECT_EQ(screen->preview->tableImage, ui::Image::named("table/felt_blue"));

  // Back to the pieces, then to the themes again: the theme chosen stays and its look is drawn.
  tapSegment(0);
  EXPECT_FALSE(prefs().isUsingTheme());
  EXPECT_EQ(prefs().selectedTheme(), "light");
  EXPECT_EQ(engine::Skin::shared().colors, before);
  tapSegment(1);
  EXPECT_EQ(themeChanges, 3);
  EXPECT_EQ(engine::Skin::shared().colors, engine::SkinFeatures::shared().themeLooks.at("light").colors);
  EXPECT_NE(engine::Skin::shared().colors, before);
  EXPECT_EQ(engine::Skin::shared().tableImageName, "table/felt_blue");
}

TEST_F(SkinSettingsTest, ASkinWithoutThemesShowsNoModeSwitch) {
  engine::Skin::shared().themes.clear();
  open();
  EXPECT_EQ(screen->segmentControl->superview(), nullptr);
  EXPECT_DOUBLE_EQ(screen->collection->frame().y(), 0);
  EXPECT_EQ(screen->collection->numberOfSections(), 5);
}

}  // namespace
}  // namespace app
