#include "app/gallery/PopupsGallery.h"

#include <vector>

#include "ui/Loader.h"
#include "ui/SlidingMessage.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"

namespace app {
namespace {

// A tournament's details as the detail panel over a table shows them: a title, a line and a
// button that closes it.
class SampleDetailsPopup : public AdjustingReusablePopupView {
 public:
  using AdjustingReusablePopupView::AdjustingReusablePopupView;
  void setupView() override {
    AdjustingReusablePopupView::setupView();
    auto title = ui::View::make<LabelText>(engine::clean("LABEL.TOURNAMENTDETAILS"));
    title->font(design::customBoldFont(17)).color(design::Colors::primaryText()).alignment(ui::TextAlignment::center);
    auto text = ui::View::make<LabelText>(engine::clean("LABEL.TOURNAMENTSTARTED"));
    text->font(design::customFont(14))
        .color(design::Colors::secondaryText())
        .alignment(ui::TextAlignment::center)
        .lines(0);
    auto ok = ui::View::make<ZarvoButton>();
    ok->title(engine::clean("TITLE.OK"))
        .font(AppFont::customFont(14))
        .color(design::Colors::primaryText())
        .backgroundImage(ui::Image::named(engine::SkinImages::ctaMainThemed()));
    auto weak = weakSelf<SampleDetailsPopup>();
    ok->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      if (auto self = weak.lock()) self->hide();
    });
    auto& box = containerView();
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{title, text, ok}) box->addSubview(v);
    title->makeConstraints([](layout::ConstraintMaker& make) {
      make.top.equalToSuperview().offset(20);
      make.left.right.equalToSuperview().inset(16);
    });
    text->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(title->bottomAnchor()).offset(10);
      make.left.right.equalToSuperview().inset(16);
    });
    ok->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(text->bottomAnchor()).offset(18);
      make.centerX.equalToSuperview();
      make.width.equalTo(140);
      make.height.equalTo(38);
      make.bottom.equalToSuperview().inset(18);
    });
  }
};

std::vector<std::string> paymentMethods() { return {"Visa", "Mastercard", "Skrill", "Neteller", "Bank transfer"}; }

}  // namespace

std::shared_ptr<AdjustingReusablePopupView> showSampleAdjustingPopup(const std::shared_ptr<ui::View>& host) {
  auto popup = ui::View::make<SampleDetailsPopup>(false, host);
  popup->show();
  return popup;
}

std::shared_ptr<QuestionViewPopup> showSampleQuestion(const std::shared_ptr<ui::View>& host, int seconds,
                                                      std::function<void(int)> answered) {
  // The table's show-cards prompt.
  auto popup = ui::View::make<QuestionViewPopup>(
      engine::clean("TITLE.CONFIRM"), engine::clean("LABEL.SHOWCARDS"),
      std::vector<std::string>{engine::clean("BUTTON.CANCEL"), engine::clean("TEXT.YES")}, host, 240, 136);
  popup->actionCompletion = std::move(answered);
  if (seconds > 0)
    popup->startCountdown(seconds);
  else
    popup->show();
  return popup;
}

std::shared_ptr<TableViewPopup> showSampleList(const std::shared_ptr<ui::Window>& window, foundation::Rect anchor,
                                               TableViewPopup::TapCompletion picked) {
  auto popup = ui::View::make<TableViewPopup>(paymentMethods(), TablePopupType::withdrawPopup);
  popup->presentIn(window, anchor, std::move(picked));
  return popup;
}

std::shared_ptr<ui::View> makePopupsLauncher(
    const std::shared_ptr<ui::Window>& window,
    const std::function<std::shared_ptr<ui::Button>(const std::string&)>& makeButton) {
  // What is open stays here, held by the buttons' actions (the popups hold the window weakly).
  struct Open {
    std::shared_ptr<AdjustingReusablePopupView> adjusting;
    std::shared_ptr<QuestionViewPopup> question;
    std::shared_ptr<TableViewPopup> list;
  };
  auto open = std::make_shared<Open>();
  std::weak_ptr<ui::Window> weakWindow = window;

  auto adjusting = makeButton("Details");
  adjusting->setAccessibilityIdentifier(kGalleryAdjustingPopup);
  adjusting->addAction(ui::ControlEvent::touchUpInside, [open, weakWindow](ui::Control&) {
    if (auto w = weakWindow.lock()) open->adjusting = showSampleAdjustingPopup(w);
  });

  auto question = makeButton("Question");
  question->setAccessibilityIdentifier(kGalleryQuestionPopup);
  question->addAction(ui::ControlEvent::touchUpInside, [open, weakWindow](ui::Control&) {
    auto w = weakWindow.lock();
    if (!w) return;
    // Weakly: the popup keeps its completion, and `open` keeps the popup.
    std::weak_ptr<Open> weakOpen = open;
    open->question = showSampleQuestion(w, 10, [weakWindow, weakOpen](int index) {
      auto w = weakWindow.lock();
      auto open = weakOpen.lock();
      if (!w || !open || !open->question || index < 0 ||
          static_cast<std::size_t>(index) >= open->question->buttons.size())
        return;
      showSlidingMessage(*w, open->question->buttons[static_cast<std::size_t>(index)], 1.0);
    });
  });

  auto list = makeButton("Payment method");
  list->setAccessibilityIdentifier(kGalleryListPopup);
  std::weak_ptr<ui::Button> weakList = list;
  list->addAction(ui::ControlEvent::touchUpInside, [open, weakWindow, weakList](ui::Control& c) {
    auto w = weakWindow.lock();
    if (!w) return;
    std::weak_ptr<Open> weakOpen = open;
    open->list = showSampleList(w, c.convertRectTo(c.bounds(), nullptr), [weakList, weakOpen](std::optional<int> row) {
      auto button = weakList.lock();
      auto open = weakOpen.lock();
      if (!button || !open || !row || *row < 0 || !open->list) return;
      button->setTitle(open->list->options[static_cast<std::size_t>(*row)]);
    });
  });

  auto loader = makeButton("Loader");
  loader->setAccessibilityIdentifier(kGalleryLoader);
  loader->addAction(ui::ControlEvent::touchUpInside, [weakWindow](ui::Control&) {
    auto w = weakWindow.lock();
    if (!w) return;
    if (Loader::shared().isShown())
      Loader::shared().hide();
    else
      Loader::shared().show(*w);
  });

  auto sliding = makeButton("Sliding message");
  sliding->setAccessibilityIdentifier(kGallerySlidingMessage);
  sliding->addAction(ui::ControlEvent::touchUpInside, [weakWindow](ui::Control&) {
    if (auto w = weakWindow.lock()) showSlidingMessage(*w, engine::clean("LABEL.TOURNAMENTBREAK"), 1.5);
  });

  auto row = [](std::vector<std::shared_ptr<ui::View>> views) {
    auto r = ui::View::make<ui::StackView>(std::move(views));
    r->setAxis(layout::Axis::horizontal);
    r->setSpacing(10);
    r->setAlignment(ui::StackAlignment::center);
    return r;
  };
  auto rows = ui::View::make<ui::StackView>(
      std::vector<std::shared_ptr<ui::View>>{row({adjusting, question, list}), row({loader, sliding})});
  rows->setAxis(layout::Axis::vertical);
  rows->setSpacing(10);
  rows->setAlignment(ui::StackAlignment::leading);
  return rows;
}

}  // namespace app
