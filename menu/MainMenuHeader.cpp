/*
 * Builds the top of the menu once and refills it on demand. setupView() fixes the layout;
 * refresh() fills in the texts and the avatar and ends with reloadBalances(), which throws the
 * balance box away and makes a new one. The name, the verification state and the points come from
 * currentUser, a copy the owner must set before refreshing, while the avatar and the money
 * balances are read from the live session. Taps leave through onUserTap or the shared rakeback
 * handler.
 */
#include "menu/MainMenuHeader.h"

#include "platform/engine/CachedImages.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/UserStanding.h"
#include "platform/engine/SkinImages.h"
#include "platform/foundation/TextCase.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
// Missing settings or a missing flag count as off. setupView() uses this to place the strip and
// refresh() to decide whether to configure it.
bool rakebackShown() {
  const auto& f = engine::SkinFeatures::shared().featureSettings;
  return f && f->rakebackEnabled.value_or(false);
}

std::string upper(const std::string& s) { return foundation::upperCased(s); }

// Takes a raw amount, lets the currency turn it into the amount to display, and formats that in
// the skin's display mode. The conversion goes through double, which is exact for whole numbers up
// to 9,007,199,254,740,992.
std::string formatUnits(int64_t units, const engine::Currency& currency) {
  auto config = engine::CurrencyDisplayer::configuration(currency, engine::Skin::shared().currencyDisplayMode);
  return engine::CurrencyDisplayer::display(currency.display(static_cast<double>(units)), config);
}
}  // namespace

std::string MainMenuHeader::verificationText(engine::VerificationStatus status) {
  switch (status) {
    case engine::VerificationStatus::notVerified:
      return engine::clean("MENU.VERIFICATION.NOT_VERIFIED");
    case engine::VerificationStatus::pending:
      return engine::clean("MENU.VERIFICATION.PENDING");
    case engine::VerificationStatus::verified:
      return engine::clean("MENU.VERIFICATION.VERIFIED");
    // Leaves the switch to share the last return with any value outside the enum. There is no
    // default case, so a compiler can warn when a new state is not handled.
    case engine::VerificationStatus::unknown:
      break;
  }
  return engine::clean("MENU.VERIFICATION.UNKNOWN");
}

// Each view is added to its parent before its constraints are made, because they refer to the
// parent or to views already in place.
void MainMenuHeader::setupView() {
  setAccessibilityIdentifier("menu.header");
  topContainer->setBackgroundColor(ui::Color::clear());
  topContainer->setShadow(ui::Shadow{ui::Color::black(), 0.22, {1, 3}, 8});
  // The shadow is drawn outside the bounds, so clipping would cut it off.
  topContainer->setClipsToBounds(false);
  addSubview(topContainer);
  topContainer->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.right.equalToSuperview();
    make.height.equalTo(70);
  });

  // Decided once: a skin does not change its features while the menu lives.
  const bool withRakeback = rakebackShown();
  if (withRakeback) {
    // The recogniser belongs to a subview of this header, so a strong pointer in its callback
    // would keep the header alive in a cycle.
    std::weak_ptr<MainMenuHeader> weak = weakSelf<MainMenuHeader>();
    rakeBackView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->onTapRakeback();
    }));
    addSubview(rakeBackView);
    rakeBackView->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(topContainer->bottomAnchor()).offset(8);
      make.leading.equalToSuperview().offset(12);
      make.trailing.equalToSuperview().offset(-12);
      make.height.equalTo(84);
    });
  }
  addSubview(bottomContainer);
  bottomContainer->makeConstraints([&](layout::ConstraintMaker& make) {
    // The balances hang below whichever view comes last. The top container ends at 70; the strip,
    // if shown, runs from 78 to 162 and the balances start at 170. Without it they start at 78.
    make.top.equalTo(withRakeback ? rakeBackView->bottomAnchor() : topContainer->bottomAnchor()).offset(8);
    // Tying the bottom to the header's own edge lets the height of the balances set the height of
    // the header, which the menu measures.
    make.left.bottom.right.equalToSuperview();
  });

  avatarImageView->setImage(ui::Image::named(engine::CachedImages::defaultAvatar()));
  // Half of the 50-point side, which makes the picture a circle.
  avatarImageView->setCornerRadius(25);
  avatarImageView->setBorder(1.2, ui::Color::white());
  usernameLbl->font(customFont(12)).color(design::Colors::skinColorSet()[6]);
  usernameLbl->setAccessibilityIdentifier("menu.header.name");
  verifiedLabel->font(customFont(10)).color(design::Colors::accentText());
  verifiedLabel->setAccessibilityIdentifier("menu.header.verification");
  logo_->setImage(ui::Image::named(engine::SkinImages::lobbyLogo()));
  logo_->setContentMode(ui::ContentMode::scaleAspectFit);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{avatarImageView, usernameLbl, verifiedLabel, logo_})
    topContainer->addSubview(v);
  avatarImageView->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(50);
    // Centred in the 70-point container, the picture runs from 10 to 60, leaving the same margin
    // of 10 above, below and to its left.
    make.centerY.equalToSuperview();
    make.left.equalToSuperview().offset(10);
  });
  logo_->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(2);
    make.bottom.equalToSuperview().offset(-2);
    make.trailing.equalToSuperview().offset(-16);
    make.width.lessThanOrEqualToSuperview();
  });
  usernameLbl->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(avatarImageView->rightAnchor()).offset(10);
    make.top.equalTo(avatarImageView->topAnchor()).offset(2);
    make.height.equalTo(16);
    // Keeps a long name from running under the logo.
    make.trailing.lessThanOrEqualTo(logo_->leadingAnchor());
  });
  // Takes what the name leaves beside the avatar: the name runs from 12 to 28, so this label runs
  // from 28 to 60.
  verifiedLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(usernameLbl->leftAnchor());
    make.top.equalTo(usernameLbl->bottomAnchor());
    make.bottom.equalTo(avatarImageView->bottomAnchor());
  });
  topContainer->setUserInteractionEnabled(true);
  std::weak_ptr<MainMenuHeader> weak = weakSelf<MainMenuHeader>();
  topContainer->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->openUser();
  }));
}

void MainMenuHeader::refresh() {
  // What was shown before stays as it is, balances included.
  if (!currentUser) return;
  const auto& features = engine::SkinFeatures::shared().featureSettings;
  verifiedLabel->setText(verificationText(engine::verificationStatusOf(*currentUser)));
  // Hidden only when the skin says false outright. A missing flag leaves the label visible, the
  // opposite of the default in rakebackShown().
  verifiedLabel->setHidden(features && features->showVerification.has_value() && !*features->showVerification);
  usernameLbl->setText(currentUser->userName);

  // The avatar of the session's user as it is now, not of the copy this header was given.
  const auto& sessionUser = engine::SessionManager::shared().currentUser();
  const auto placeholder = ui::Image::named(engine::CachedImages::defaultAvatar());
  if (!sessionUser || sessionUser->avatarUrl.empty()) {
    avatarImageView->setImage(placeholder);
  } else {
    const auto& skin = engine::Skin::shared();
    // The resource address wins; the image address is used only when the first is empty.
    const std::string base = skin.resourceBaseURL.empty() ? skin.imageBaseUrl : skin.resourceBaseURL;
    // Shown until the picture arrives, so the previous avatar does not linger. It also stays when
    // the skin gives no address at all.
    avatarImageView->setImage(placeholder);
    // No slash is added after the base, so it must end in one: "img/" and "a.png" give
    // "img/avatar/a.png".
    if (!base.empty()) setCachedImage(avatarImageView, base + "avatar/" + sessionUser->avatarUrl);
  }
  if (rakebackShown()) rakeBackView->configure();
  reloadBalances();
}

// Returns a row that belongs to nobody yet; the caller adds it to the stack.
std::shared_ptr<ui::View> MainMenuHeader::makeBalanceRow(const std::string& title, const std::string& value) {
  auto row = ui::View::make<ui::StackView>();
  row->setAxis(layout::Axis::horizontal);
  auto titleLabel = ui::View::make<LabelText>(title);
  titleLabel->font(customFont(12));
  auto valueLabel = ui::View::make<LabelText>(value);
  valueLabel->font(customFont(12));
  // The title passed in is already translated and upper-cased, so this identifier changes with the
  // language.
  valueLabel->setAccessibilityIdentifier("menu.header.balance." + title);
  row->addArrangedSubview(titleLabel);
  // An empty view that takes up the spare width, keeping the title at one edge and the value at
  // the other.
  row->addArrangedSubview(ui::View::make<ui::View>());
  row->addArrangedSubview(valueLabel);
  return row;
}

// Can run without currentUser: the amounts come from the session, and only the points row is then
// left out.
void MainMenuHeader::reloadBalances() {
  // Walks a copy, because each removal changes the container's own list.
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>(bottomContainer->subviews())) v->removeFromSuperview();
  const auto& session = engine::SessionManager::shared();
  const auto& skin = engine::Skin::shared();
  // Stands in when the session has no selected currency. Only its code is filled in, from the
  // skin.
  engine::Currency unknown;
  unknown.code = skin.currentCurrency;
  const engine::Currency currency = session.selectedCurrency().value_or(unknown);

  auto stack = ui::View::make<ui::StackView>();
  stack->setAxis(layout::Axis::vertical);
  stack->setDistribution(ui::StackDistribution::fillEqually);
  stack->setAlignment(ui::StackAlignment::fill);
  stack->setSpacing(6);
  stack->addArrangedSubview(makeBalanceRow(upper(engine::clean("LABEL.AVAILABLE")),
                                           formatUnits(session.selectedCurrencyAvailableUnits(), currency)));
  stack->addArrangedSubview(makeBalanceRow(upper(engine::clean("LABEL.ONTABLES")),
                                           formatUnits(engine::selectedCurrencyOnTableUnits(), currency)));
  const auto& features = engine::SkinFeatures::shared();
  if (features.darerurosEnabled) {
    // The lookup may find nothing. The row is still shown, with the fixed title and a 0. Its
    // balance is printed as a plain whole number, without formatUnits().
    auto dareruros = engine::Currency::registered(255);
    stack->addArrangedSubview(makeBalanceRow(upper(dareruros ? dareruros->code : std::string("DARERUROS")),
                                             std::to_string(dareruros ? session.balanceUnits(dareruros->code) : 0)));
  }
  // Points where the account collects them (its rakeback standing).
  if (auto standing = currentUser ? engine::rakebackOf(*currentUser) : std::nullopt) {
    // With 120 points and a figure of 500 the row reads "120/500".
    stack->addArrangedSubview(
        makeBalanceRow(upper(engine::clean("LABEL.POINTS")),
                       std::to_string(standing->points) + "/" + std::to_string(features.pointsFigure)));
  }
  auto box = ui::View::make<ui::View>();
  box->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  box->setCornerRadius(12);
  box->setAccessibilityIdentifier("menu.header.balances");
  bottomContainer->addSubview(box);
  box->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.leading.equalToSuperview().offset(12);
    make.trailing.equalToSuperview().offset(-12);
  });
  box->addSubview(stack);
  // The inset adds 24 to the height of the stack. As the box is pinned to the container's top and
  // bottom, that total carries on up to the header.
  stack->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(12); });
}

void MainMenuHeader::openUser() {
  if (onUserTap) onUserTap();
}

void MainMenuHeader::onTapRakeback() { RakeBackViewHandler::shared().show(); }

}  // namespace app
