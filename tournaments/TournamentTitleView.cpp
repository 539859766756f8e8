#include "tournaments/TournamentTitleView.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "ui/platform/Design.h"

namespace app {

TournamentTitleView::~TournamentTitleView() { engine::debugPrintPretty("Deinit."); }

void TournamentTitleView::setupView() {
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  backButton = ui::View::make<ZarvoButton>();
  registerButton = ui::View::make<ZarvoButton>();
  nameLabel = ui::View::make<ui::View>();
  backButton->setImage(ui::Image::named(engine::SkinImages::back()));
  backButton->setTitleFont(customFont(14));
  backButton->setHidden(true);
  registerButton->setAccessibilityIdentifier(kRegisterButtonId);
  registerButton->setTitleFont(customFont(14));
  registerButton->setTitleColor(ui::Color::white());
  registerButton->setContentEdgeInsets({4, 8, 4, 8});
  registerButton->setHidden(true);
  registerButton->setUserInteractionEnabled(false);
  auto weak = weakSelf<TournamentTitleView>();
  backButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->backTapped();
  });
  registerButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->toggleRegister();
  });
  addSubview(backButton);
  addSubview(registerButton);
  addSubview(nameLabel);
  backButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(6);
    make.centerY.equalToSuperview();
    make.height.equalTo(44);
    make.width.equalTo(0);  // hidden: the name starts at the left
  });
  registerButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.bottom.equalTo(backButton.get());
    make.right.equalToSuperview().offset(-8);
  });
  nameLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.bottom.equalTo(backButton.get());
    make.left.equalTo(backButton->rightAnchor()).offset(4);
    make.right.lessThanOrEqualTo(registerButton->leftAnchor());
  });
  registerButton->setContentCompressionResistancePriority(1000, layout::Axis::horizontal);
  nameLabel->setContentCompressionResistancePriority(250, layout::Axis::horizontal);
  handleOrientationChange();
}

void TournamentTitleView::update(const engine::LobbyTable& row) {
  tournament = row;
  registerButton->setHidden(false);
  const bool interactive = row.isRegistrationPossible;
  registerButton->setUserInteractionEnabled(interactive);
  const std::string title = row.registerButtonTitle();
  registerButton->setTitle(title, ui::ControlState::normal);
  if (row.hasTicket()) {
    applyTicketInsets();
    registerButton->setImage(ui::Image::named(engine::SkinImages::named("sideDrawerTicket")));
    registerButton->setTintColor(ui::Color::white());
  }
  const bool unregister = title == engine::clean("TITLE.UNREGISTER") || title == engine::clean("BUTTON.UNREGISTER");
  const std::string background = !interactive ? engine::SkinImages::ctaSide()
                                 : unregister ? engine::SkinImages::named("ctaCancel")
                                              : engine::SkinImages::ctaAccent();
  registerButton->setBackgroundImage(ui::Image::named(background), ui::ControlState::normal);
  for (const auto& v : nameLabel->subviews()) v->removeFromSuperview();
  auto label = ui::View::make<LabelText>(row.name);
  label->setAccessibilityIdentifier(kNameId);
  label->font(customFont(14)).color(ui::Color::white()).alignment(ui::TextAlignment::left);
  nameLabel->addSubview(label);
  label->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

std::shared_ptr<LabelText> TournamentTitleView::name() const {
  const auto& views = nameLabel->subviews();
  return views.empty() ? nullptr : std::dynamic_pointer_cast<LabelText>(views.front());
}

void TournamentTitleView::applyTicketInsets() {
  if (!tournament || !tournament->ticketID) return;
  if (!engine::SessionManager::shared().containsTicketWithID(*tournament->ticketID)) return;
  registerButton->setImageEdgeInsets({6, 6, 6, 90});
  registerButton->setTitleEdgeInsets({2, -6, 2, 0});
}

void TournamentTitleView::handleOrientationChange() { applyTicketInsets(); }

void TournamentTitleView::backTapped() {
  if (auto d = delegate.lock()) d->backTapped();
}

void TournamentTitleView::toggleRegister() {
  if (!registerButton->isUserInteractionEnabled() || !tournament) return;
  if (auto d = delegate.lock()) d->registerButtonTapped(*tournament);
}

}  // namespace app
