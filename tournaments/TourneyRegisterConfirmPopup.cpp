#include "tournaments/TourneyRegisterConfirmPopup.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "ui/platform/Design.h"

namespace app {

TourneyRegisterConfirmPopup::TourneyRegisterConfirmPopup(Passkey key, const engine::LobbyTable& tournament,
                                                         std::shared_ptr<ui::View> superView)
    : ReusablePopupView(key, false, std::move(superView)),
      showCost(tournament.VariableBuyIn),
      costStructure(RegistrationCostPickerView::TournamentFee::of(tournament)),
      registerLabel(ui::View::make<LabelText>(engine::clean("LABEL.REGISTERFORTOURNAMENT"))),
      tourneyTitleLabel(ui::View::make<LabelText>()),
      mainLabel(ui::View::make<LabelText>()),
      errorLabel(ui::View::make<LabelText>()),
      cancelButton(ui::View::make<ZarvoButton>()),
      registerBtn(ui::View::make<ZarvoButton>()) {
  update(tournament);
}

TourneyRegisterConfirmPopup::~TourneyRegisterConfirmPopup() { engine::debugPrintPretty("Deinit."); }

const std::shared_ptr<RegistrationCostPickerView>& TourneyRegisterConfirmPopup::costView() {
  if (!costView_) {
    std::weak_ptr<TourneyRegisterConfirmPopup> weak = weakSelf<TourneyRegisterConfirmPopup>();
    costView_ = ui::View::make<RegistrationCostPickerView>(RegistrationCostPickerView::ViewModel{
        costStructure, engine::RegistrationPercentCost::full, [weak](engine::RegistrationPercentCost cost) {
          if (auto self = weak.lock()) self->registrationPercentCost = cost;
        }});
  }
  return costView_;
}

void TourneyRegisterConfirmPopup::setupView() {
  ReusablePopupView::setupView();
  setContainerSize({ContainerSide::fixed(kWidth), ContainerSide::intrinsic()});
  auto& box = *containerView();
  registerLabel->font(AppFont::customBoldFont(15)).color(ui::Color::white());
  tourneyTitleLabel->font(AppFont::customFont(14)).lines(0).color(design::Colors::accentText());
  mainLabel->font(customFont(13)).lines(0).color(ui::Color::white());
  errorLabel->setAccessibilityIdentifier(kErrorId);
  errorLabel->font(customFont(13)).lines(0).color(ui::Color::red());
  for (const auto& label : {registerLabel, tourneyTitleLabel, mainLabel, errorLabel}) box.addSubview(label);
  registerLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(12);
    make.left.equalToSuperview().offset(20);
    make.right.equalToSuperview().offset(-20);
  });
  tourneyTitleLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(registerLabel->bottomAnchor()).offset(12);
    make.left.equalToSuperview().offset(20);
    make.right.equalToSuperview().offset(-20);
  });
  mainLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(tourneyTitleLabel->bottomAnchor()).offset(16);
    make.left.equalToSuperview().offset(20);
    make.right.equalToSuperview().offset(-20);
  });
  ui::View* above = mainLabel.get();
  if (showCost) {
    box.addSubview(costView());
    costView_->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(mainLabel->bottomAnchor()).offset(8);
      make.leading.equalToSuperview().offset(20);
      make.trailing.equalToSuperview().offset(-20);
    });
    above = costView_.get();
  }
  errorLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(above->bottomAnchor()).offset(4);
    make.left.equalToSuperview().offset(20);
    make.right.equalToSuperview().offset(-20);
  });
  auto weak = weakSelf<TourneyRegisterConfirmPopup>();
  cancelButton->setAccessibilityIdentifier(kCancelId);
  cancelButton->setTitle(engine::clean("BUTTON.CANCEL"), ui::Color::white());
  cancelButton->backgroundImage(ui::Image::named(engine::SkinImages::named("ctaCancel")));
  cancelButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->cancelTapped();
  });
  registerBtn->setAccessibilityIdentifier(kRegisterId);
  registerBtn->setTitle(engine::clean("BUTTON.REGISTER"), ui::Color::white());
  registerBtn->backgroundImage(ui::Image::named(engine::SkinImages::ctaAccent()));
  registerBtn->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->registerTapped();
  });
  box.addSubview(cancelButton);
  box.addSubview(registerBtn);
  cancelButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(errorLabel->bottomAnchor()).offset(4);
    make.left.equalToSuperview().offset(8);
    make.bottom.equalToSuperview().offset(-8);
    make.height.equalTo(44);
    make.right.equalTo(box.centerXAnchor()).offset(-6);
  });
  registerBtn->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(cancelButton->topAnchor());
    make.right.equalToSuperview().offset(-8);
    make.bottom.equalToSuperview().offset(-8);
    make.height.equalTo(44);
    make.left.equalTo(box.centerXAnchor()).offset(6);
  });
}

void TourneyRegisterConfirmPopup::update(const engine::LobbyTable& tournament) {
  tourneyTitleLabel->setText(tournament.name);
  // The ticket mark stays once shown.
  if (!showsTicket_ && tournament.ticketID &&
      engine::SessionManager::shared().containsTicketWithID(*tournament.ticketID)) {
    showsTicket_ = true;
    registerBtn->setImage(ui::Image::named(engine::SkinImages::named("sideDrawerTicket")), ui::ControlState::normal);
    registerBtn->setTintColor(ui::Color::white());
  }
  tourneyTitleLabel->setTextColor(design::Colors::accentText());
  mainLabel->setText(tournament.getAttributedStringForRegisterPopup());
}

void TourneyRegisterConfirmPopup::showError(const std::string& message) { errorLabel->setText(message); }

void TourneyRegisterConfirmPopup::show() {
  showError("");
  ReusablePopupView::show();
}

void TourneyRegisterConfirmPopup::registerTapped() {
  showError("");
  if (onRegister) onRegister(registrationPercentCost);
  // A refusal before sending keeps the popup, with its reason, for another choice.
  if (!errorLabel->text().empty()) return;
  if (isShowing()) hide();
}

void TourneyRegisterConfirmPopup::cancelTapped() {
  if (isShowing()) hide();
}

}  // namespace app
