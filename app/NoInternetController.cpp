#include "app/NoInternetController.h"

#include <string>

#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"
#include "platform/foundation/Log.h"
#include "ui/CallToActionButton.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Image.h"

namespace app {
namespace {

using foundation::upperCased;

}  // namespace

NoInternetController::NoInternetController()
    : logoutButton_(ui::View::make<ZarvoButton>()), titleLabel_(ui::View::make<LabelText>()) {
  logoutButton_->setAccessibilityIdentifier(kButtonId);
  titleLabel_->setAccessibilityIdentifier(kTitleId);
}

void NoInternetController::showOver(const std::shared_ptr<ui::ViewController>& controller) {
  if (presented_ || !controller) return;
  presented_ = true;
  setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
  controller->present(sharedSelf<ui::ViewController>(), true);
}

void NoInternetController::dismissIfPresented() {
  if (!presented_) return;
  presented_ = false;
  dismiss(true);
}

void NoInternetController::setupView() {
  auto& root = *view();
  root.setBackgroundColor(design::Colors::primaryBackgroundColor());
  auto background = ui::View::make<AspectFillImage>(ui::Image::named(engine::SkinImages::tournamentBg()));
  root.addSubview(background);
  fillBackground(*background, 0);

  titleLabel_->setText(engine::clean("LABEL.NOINTERNET"));
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setTextAlignment(ui::TextAlignment::center);
  titleLabel_->setTextColor(ui::Color::white());
  titleLabel_->setFont(AppFont::customFont(24));
  root.addSubview(titleLabel_);

  std::string title = upperCased(engine::clean("BUTTON.GOTOLOGIN"));
  ui::TextAttributes attributes;
  attributes.font = customBoldFont(19);
  attributes.color = ui::Color::white();
  logoutButton_->setAttributedTitle(ui::AttributedString(title, attributes), logoutButton_->state());
  logoutButton_->setTitle(title);
  // The skin's call-to-action look, so the way back reads as a button.
  setCallToActionBackground(*logoutButton_);
  root.addSubview(logoutButton_);
  logoutButton_->addTarget(weakSelf<NoInternetController>(), &NoInternetController::logoutTapped,
                           ui::ControlEvent::touchUpInside);

  applyLayout();
}

void NoInternetController::handleOrientationChange() { applyLayout(); }

// Each call replaces what the two views had: the result is this layout alone.
void NoInternetController::applyLayout() {
  stickConstraints(*logoutButton_, {Stick::centerX().toSuperview().multipliedBy(1.5), Stick::centerY().toSuperview(),
                                    Stick::width(kButtonWidth), Stick::height(kButtonHeight)});
  stickConstraints(*titleLabel_, {Stick::centerX().toSuperview().multipliedBy(0.5), Stick::centerY().toSuperview(),
                                  Stick::width().toSuperview().multipliedBy(0.5)});
}

void NoInternetController::logoutTapped() {
  presented_ = false;
  dismiss(true, [] {
    engine::EnginePreferences::standard().removeCredentials();
    resetAppState();
  });
}

}  // namespace app
