/*
 * Lays out the profile panel once in setupView() and fills it in refresh(), which reads the user,
 * the currency and the balance from the session. The setup ends with a first refresh(). No
 * listener is registered here, so the owner has to call refresh() after a login, a change of
 * balance or a change of language; the last of these renews the balance title but not the button
 * titles, which are set only in setupView().
 */
#include "lobby/LobbyProfileView.h"

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

void styleButton(ZarvoButton& button, const std::string& title, ui::Color fill) {
  button.setTitle(title, ui::Color::white(), 12, 13);
  button.setBackgroundColor(fill);
  button.setCornerRadius(6);
}

}  // namespace

void LobbyProfileView::setupView() {
  setAccessibilityIdentifier("lobby.profile");
  setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  setCornerRadius(10);
  avatarView->setContentMode(ui::ContentMode::scaleAspectFill);
  // Half the side, 72 / 2 = 36, makes the square a circle; the clipping below is needed to cut the
  // picture to it.
  avatarView->setCornerRadius(kAvatarSize / 2);
  avatarView->setClipsToBounds(true);
  avatarView->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  nameLabel->font(customBoldFont(17)).color(design::Colors::primaryText());
  nameLabel->setAccessibilityIdentifier("lobby.profile.name");
  balanceTitleLabel->font(customFont(11)).color(design::Colors::inactiveText());
  balanceLabel->font(customBoldFont(15)).color(design::Colors::accentText());
  balanceLabel->setAccessibilityIdentifier("lobby.profile.balance");
  styleButton(*rankButton, engine::clean("BUTTON.RANK"), design::Colors::tertiaryBackgroundColor());
  styleButton(*logoutButton, engine::clean("BUTTON.LOGOUT"), design::Colors::tertiaryBackgroundColor());
  rankButton->setAccessibilityIdentifier("lobby.profile.rank");
  logoutButton->setAccessibilityIdentifier("lobby.profile.logout");
  // All are added before any constraint is made, because the constraints refer to one another's
  // anchors. The list's type is spelled out since the pointers are of different types.
  for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{avatarView, nameLabel, balanceTitleLabel, balanceLabel,
                                                                 rankButton, logoutButton})
    addSubview(v);
  avatarView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().offset(16);
    make.width.height.equalTo(kAvatarSize);
  });
  nameLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(avatarView->rightAnchor()).offset(14);
    // An upper bound, not a fixed edge: a short name keeps its own width and a long one ends 12
    // before the panel's side.
    make.right.lessThanOrEqualToSuperview().offset(-12);
    make.top.equalTo(avatarView->topAnchor()).offset(6);
  });
  balanceTitleLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(nameLabel->leftAnchor());
    make.top.equalTo(nameLabel->bottomAnchor()).offset(8);
  });
  balanceLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(nameLabel->leftAnchor());
    make.right.lessThanOrEqualToSuperview().offset(-12);
    make.top.equalTo(balanceTitleLabel->bottomAnchor()).offset(2);
  });
  rankButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(16);
    make.bottom.equalToSuperview().offset(-16);
    make.height.equalTo(36);
  });
  logoutButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(rankButton->rightAnchor()).offset(10);
    make.right.equalToSuperview().offset(-16);
    // Taking the rank button's width makes the two share the row. At kWidth each gets (330 - 16 -
    // 10 - 16) / 2 = 144.
    make.bottom.height.width.equalTo(rankButton);
  });
  refresh();
}

void LobbyProfileView::refresh() {
  const auto& session = engine::SessionManager::shared();
  const auto& user = session.currentUser();
  nameLabel->setText(user ? user->userName : std::string());
  balanceTitleLabel->setText(engine::clean("LABEL.BALANCE"));
  // The user's own currency comes first; the skin's current one serves when nobody is signed in or
  // the user has none.
  const std::string code = user && !user->currency.empty() ? user->currency : engine::Skin::shared().currentCurrency;
  // For a code the engine does not know, a currency with just that code set stands in, so the
  // balance is still shown.
  engine::Currency unknown;
  unknown.code = code;
  auto currency = engine::Currency::withCode(code).value_or(unknown);
  balanceLabel->setText(
      engine::CurrencyDisplayer::display(currency.display(static_cast<double>(session.balanceUnits(code))),
                                         engine::CurrencyDisplayer::configuration(currency)));
  // An address is loaded; a name is one of the application's avatars.
  const std::string avatar = user ? user->avatarUrl : std::string();
  if (avatar.starts_with("http://") || avatar.starts_with("https://")) {
    setCachedImage(avatarView, avatar);
  } else {
    // Tries the name as given, then inside avatars/, then the default picture. For "avatar_07"
    // that means "avatar_07", "avatars/avatar_07" and at last "avatars/avatar_01".
    const std::string name = ui::Image::exists(avatar) ? avatar : "avatars/" + avatar;
    avatarView->setImage(ui::Image::named(ui::Image::exists(name) ? name : "avatars/avatar_01"));
  }
}

}  // namespace app
