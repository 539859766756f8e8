#include "platform/viewlayer/QelAlertView.h"

#include "platform/design/AppFont.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"

namespace viewlayer {

namespace {
constexpr double kInset = 16;
constexpr double kButtonHeight = 40;
constexpr double kFieldHeight = 44;
}  // namespace

std::string& QelAlertView::defaultCancelTitle() {
  static std::string title = "Cancel";
  return title;
}

std::shared_ptr<QelAlertView> QelAlertView::create(std::string title, std::string description,
                                                   std::optional<double> duration, std::vector<Button> buttons) {
  auto alert = ui::View::make<QelAlertView>(std::move(title), std::move(description), duration);
  for (auto& b : buttons) alert->buttons_.push_back(alert->makeButton(b.title, b.isCancel, std::move(b.action)));
  return alert;
}

std::shared_ptr<QelAlertView> QelAlertView::create(std::string title, std::string description,
                                                   std::optional<double> duration, std::string defaultActionText,
                                                   std::function<void()> defaultCompletionHandler) {
  auto alert = ui::View::make<QelAlertView>(std::move(title), std::move(description), duration);
  alert->defaultActionText_ = std::move(defaultActionText);
  alert->defaultHandler_ = std::move(defaultCompletionHandler);
  return alert;
}

QelAlertView::QelAlertView(Passkey key, std::string title, std::string description, std::optional<double> duration)
    : BaseView(key), title_(std::move(title)), description_(std::move(description)), duration_(duration) {}

void QelAlertView::didInit() {
  setBackgroundColor(ui::Color::black().withAlpha(kBackdropAlpha));
  // Named for scripts, which must answer an alert before anything under it takes a click.
  setAccessibilityIdentifier("alert");
  card_ = ui::View::make<PopupBackgroundView>();
  titleLabel_ = ui::View::make<LabelText>(title_);
  titleLabel_->font(design::AppFont::customBoldFont(17)).alignment(ui::TextAlignment::center).lines(0);
  descriptionLabel_ = ui::View::make<LabelText>(description_);
  descriptionLabel_->font(design::AppFont::customFont(14)).alignment(ui::TextAlignment::center).lines(0);
  addSubview(card_);
  card_->addSubview(titleLabel_);
  card_->addSubview(descriptionLabel_);
  BaseView::didInit();
}

std::shared_ptr<LoginTextField> QelAlertView::addTextfield(const std::function<void(LoginTextField&)>& configure) {
  auto field = ui::View::make<LoginTextField>();
  if (configure) configure(*field);
  textfields_.push_back(field);
  card_->addSubview(field);
  if (shown_) layoutCard();
  return field;
}

std::shared_ptr<BetButton> QelAlertView::makeButton(const std::string& title, bool cancel,
                                                    std::function<void()> action) {
  auto button = ui::View::make<BetButton>(!cancel, false, int(buttons_.size()) + 1);
  button->setTitle(title, ui::Color::white());
  button->setAccessibilityIdentifier("alert.button." + std::to_string(buttons_.size()));
  auto weak = weakSelf<QelAlertView>();
  button->addAction(ui::ControlEvent::touchUpInside, [weak, action = std::move(action)](ui::Control&) {
    auto self = weak.lock();
    if (!self || !self->shown_) return;
    if (action) action();
    self->hide();
  });
  card_->addSubview(button);
  return button;
}

std::shared_ptr<BetButton> QelAlertView::addButton(const std::function<void(BetButton&)>& configure,
                                                   std::function<void()> action) {
  auto button = makeButton({}, false, std::move(action));
  if (configure) configure(*button);
  buttons_.push_back(button);
  if (shown_) layoutCard();
  return button;
}

std::shared_ptr<BetButton> QelAlertView::addCancelButton() {
  auto button = makeButton(defaultActionText_.value_or(defaultCancelTitle()), true, defaultHandler_);
  buttons_.push_back(button);
  if (shown_) layoutCard();
  return button;
}

void QelAlertView::layoutCard() {
  card_->remakeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.equalTo(kCardWidth).priority(layout::priority::defaultHigh);
    make.width.lessThanOrEqualToSuperview().offset(-2 * kInset);
  });
  titleLabel_->remakeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(20);
    make.left.right.equalToSuperview().inset(kInset);
  });
  ui::View* last = descriptionLabel_.get();
  descriptionLabel_->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalTo(titleLabel_->bottomAnchor()).offset(8);
    make.left.right.equalToSuperview().inset(kInset);
  });
  for (auto& field : textfields_) {
    field->remakeConstraints([last](layout::ConstraintMaker& make) {
      make.top.equalTo(last->bottomAnchor()).offset(12);
      make.left.right.equalToSuperview().inset(kInset);
      make.height.equalTo(kFieldHeight);
    });
    last = field.get();
  }
  if (buttons_.empty()) {
    card_->makeConstraints(
        [last](layout::ConstraintMaker& make) { make.bottom.equalTo(last->bottomAnchor()).offset(20); });
    return;
  }
  ui::View* previous = nullptr;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto& button = buttons_[i];
    bool isLast = i + 1 == buttons_.size();
    ui::View* first = buttons_.front().get();
    button->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(last->bottomAnchor()).offset(kInset);
      make.height.equalTo(kButtonHeight);
      make.bottom.equalToSuperview().inset(kInset);
      if (previous) {
        make.left.equalTo(previous->rightAnchor()).offset(8);
        make.width.equalTo(first->widthAnchor());
      } else {
        make.left.equalToSuperview().inset(kInset);
      }
      if (isLast) make.right.equalToSuperview().inset(kInset);
    });
    previous = button.get();
  }
}

void QelAlertView::showIn(ui::Window& window) {
  if (shown_) return;
  if (buttons_.empty() && (defaultActionText_ || !duration_)) addCancelButton();
  shown_ = true;
  window.addSubview(shared_from_this());
  makeEdgesEqualToSuperview(*this);
  layoutCard();
  if (duration_) {
    auto weak = weakSelf<QelAlertView>();
    hideTimer_ = runloop::RunLoop::main().asyncAfter(*duration_, [weak] {
      if (auto self = weak.lock()) self->hide();
    });
  }
}

void QelAlertView::hide() {
  if (!shown_) return;
  shown_ = false;
  hideTimer_.cancel();
  hideTimer_ = {};
  auto keep = shared_from_this();  // the window held the last reference, perhaps
  removeFromSuperview();
  if (onHide) onHide(*this);
}

}  // namespace viewlayer
