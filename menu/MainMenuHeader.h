#pragma once
// The top of the main menu: the player's avatar, name and verification state beside the skin's
// logo, the rakeback level strip where the skin enables it, and a box of balances rebuilt on
// every refresh. It listens to nothing: the menu sets the user and refreshes it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "menu/RakebackHeaderLevel.h"
#include "platform/engine/AccountStanding.h"
#include "platform/engine/SessionManager.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class MainMenuHeader : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "MainMenuHeader"; }

  std::shared_ptr<AspectFillImage> avatarImageView = ui::View::make<AspectFillImage>();
  std::shared_ptr<LabelText> usernameLbl = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> verifiedLabel = ui::View::make<LabelText>();
  std::shared_ptr<ui::View> topContainer = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> bottomContainer = ui::View::make<ui::View>();
  std::shared_ptr<RakebackHeaderLevel> rakeBackView = ui::View::make<RakebackHeaderLevel>();
  std::function<void()> onUserTap;
  std::optional<engine::UserModel> currentUser;

  // The text for a verification state.
  static std::string verificationText(engine::VerificationStatus status);

  void setupView() override;
  // Nothing while there is no user.
  void refresh();
  void reloadBalances();
  void openUser();
  void onTapRakeback();

 private:
  std::shared_ptr<ui::View> makeBalanceRow(const std::string& title, const std::string& value);
  std::shared_ptr<PokerImageView> logo_ = ui::View::make<PokerImageView>();
};

}  // namespace app
