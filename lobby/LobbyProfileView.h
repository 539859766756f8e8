#pragma once
// The profile panel at the top right of the lobby: the player's avatar, name and balance in the
// lobby's currency, a rank button and the logout button (their actions come from the owner).
// refresh() reads the session again.

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyProfileView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyProfileView"; }

  static constexpr double kWidth = 330;
  static constexpr double kHeight = 174;
  static constexpr double kAvatarSize = 72;

  std::shared_ptr<ui::ImageView> avatarView = ui::View::make<ui::ImageView>();
  std::shared_ptr<LabelText> nameLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> balanceTitleLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> balanceLabel = ui::View::make<LabelText>();
  std::shared_ptr<ZarvoButton> rankButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<ZarvoButton> logoutButton = ui::View::make<ZarvoButton>();

  void setupView() override;
  void refresh();
};

}  // namespace app
