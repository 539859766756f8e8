#pragma once
// One tab of the section strip: an icon over its caption, and the "lobby_marker" glow along the
// bottom while selected. Its tag is its index in the strip.

#include <memory>
#include <string>

#include "platform/ui/StackView.h"
#include "ui/LobbySection.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class QelLobbyNavigationItemView : public BaseView {
 public:
  // Build through ui::View::make<QelLobbyNavigationItemView>(item).
  QelLobbyNavigationItemView(Passkey key, LobbySection item) : BaseView(key), item(std::move(item)) {}
  ~QelLobbyNavigationItemView() override;
  std::string typeName() const override { return "QelLobbyNavigationItemView"; }

  static constexpr double kIconSize = 50;
  static constexpr double kMarkerHeight = 30;

  std::shared_ptr<LabelText> nameLabel = ui::View::make<LabelText>();
  std::shared_ptr<PokerImageView> imageView = ui::View::make<PokerImageView>();
  std::shared_ptr<BaseView> containerView = ui::View::make<BaseView>();
  std::shared_ptr<PokerImageView> selectedLine = ui::View::make<PokerImageView>();
  LobbySection item;
  bool isSelected = false;

  // Shows isSelected; `wasSelected` is the value it had before the change.
  void updateSelection(bool wasSelected);

  void setupView() override;
  std::string accessibilityLabel() const override { return item.title; }

 private:
  std::shared_ptr<ui::StackView> stack_ = ui::View::make<ui::StackView>();
};

}  // namespace app
