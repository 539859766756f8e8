#include "app/tour/PopupsTour.h"

#include <memory>
#include <string>
#include <vector>

#include "app/gallery/PopupsGallery.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr double kColumnWidth = 520;
constexpr double kCaptionHeight = 44;
constexpr double kHeight = 640;

}  // namespace

bool tourPopups(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto window = ui::View::make<ui::Window>(ui::Size{3 * kColumnWidth, kCaptionHeight + kHeight});
  window->setBackgroundColor(design::Colors::primaryBackgroundColor());

  // One column per popup, each with its screen under a caption.
  std::vector<std::shared_ptr<ui::View>> screens;
  const char* captions[] = {"LABEL.TOURNAMENTDETAILS", "LABEL.SHOWCARDS", "LABEL.CASHIER"};
  for (int i = 0; i < 3; ++i) {
    auto caption = ui::View::make<LabelText>(engine::clean(captions[i]));
    caption->font(design::customBoldFont(15)).color(design::Colors::secondaryText());
    auto screen = ui::View::make<ui::View>(ui::Rect{i * kColumnWidth, kCaptionHeight, kColumnWidth, kHeight});
    screen->setBackgroundColor(design::Colors::secondaryBackgroundColor());
    screen->setClipsToBounds(true);
    window->addSubview(caption);
    window->addSubview(screen);
    caption->makeConstraints([i](layout::ConstraintMaker& make) {
      make.left.equalToSuperview().offset(i * kColumnWidth + 20);
      make.top.equalToSuperview().offset(12);
    });
    screens.push_back(screen);
  }

  // The list's field on the third screen, as the cashier's form has it.
  auto field = ui::View::make<LoginTextField>();
  field->setText("Visa");
  screens[2]->addSubview(field);
  field->setFrame({60, 90, kColumnWidth - 120, 40});

  window->makeKeyAndVisible();
  window->layoutPass();

  auto adjusting = showSampleAdjustingPopup(screens[0]);
  auto question = showSampleQuestion(screens[1], 5);
  auto list = showSampleList(window, field->convertRectTo(field->bounds(), nullptr));
  list->selectedRow = 0;
  list->table->reloadData();
  loop.advance(2.0);  // past every entrance; the countdown reads 3 seconds
  window->layoutPass();
  const bool ok = shoot(*window, "components-popups");
  adjusting->hide();
  question->hide();
  list->backgroundTapped();
  loop.advance(0.5);
  return ok;
}

}  // namespace app
