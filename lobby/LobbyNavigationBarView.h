#pragma once
// The lobby's title bar: the menu button and the variant on the left, the strip of open
// tables in the middle, the feature, currency, filter, resize-windows and casino buttons on the
// right. Its buttons report to lobbyTitleDelegate; the strip to delegate.

#include <memory>

#include "ui/platform/ViewLayer.h"
#include "lobby/ActiveTablesCollectionView.h"
#include "lobby/ActiveTablesSelectionDelegate.h"
#include "lobby/GameNavigationBarViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"

namespace app {

class LobbyNavigationBarView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyNavigationBarView"; }
  static constexpr double kHeight = 56;

  std::weak_ptr<ActiveTablesSelectionDelegate> delegate;
  std::weak_ptr<GameNavigationBarViewDelegate> lobbyTitleDelegate;

  std::shared_ptr<ActiveTablesCollectionView> collection;
  std::shared_ptr<ui::Button> menuButton;
  std::shared_ptr<ui::Button> variantButton;
  std::shared_ptr<ui::Button> featureInfoButton;
  std::shared_ptr<ui::Button> currencyButton;
  std::shared_ptr<ui::Button> filterButton;
  std::shared_ptr<ui::Button> resizeWindowsButton;
  std::shared_ptr<ui::Button> casinoButton;

  void setupView() override;
  // Texts of the buttons in the current language and currency.
  void localize();
  // The strip of open tables again from the engine's open tables.
  void reloadActiveTables();
  // The variant list: the next variant after the one shown is chosen.
  void variantTapped();

  engine::Variant2 shownVariant() const { return variant_; }
  void setShownVariant(engine::Variant2 variant);

 private:
  std::shared_ptr<ui::Button> makeIconButton(const std::string& icon, const std::string& identifier);
  std::shared_ptr<ui::StackView> rightStack_;
  engine::Variant2 variant_ = engine::Variant2::allGames;
};

}  // namespace app
