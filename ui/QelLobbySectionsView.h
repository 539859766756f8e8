#pragma once
// The strip of large icon tabs: one QelLobbyNavigationItemView per item, tagged with its
// index, in a horizontal stack of equal widths, with the skin's lobby logo on the left when
// asked. The tab whose tag is selectedIndex shows as selected; a clicked tab becomes selected
// and is reported through onTabSelected (GameTypeView's onSelect).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "ui/GameTypeView.h"
#include "ui/LobbySection.h"
#include "ui/QelLobbyNavigationItemView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class QelLobbySectionsView : public BaseView, public GameTypeView {
 public:
  // Build through ui::View::make<QelLobbySectionsView>(showLogo, items, selectedIndex).
  QelLobbySectionsView(Passkey key, bool showLogo, std::vector<LobbySection> items, int selectedIndex)
      : BaseView(key), items(std::move(items)), showLogo(showLogo), selectedIndex(selectedIndex) {}
  ~QelLobbySectionsView() override;
  std::string typeName() const override { return "QelLobbySectionsView"; }

  static constexpr double kLogoSize = 80;
  static constexpr double kSingleTabWidth = 70;

  std::vector<LobbySection> items;
  bool showLogo;
  std::shared_ptr<ui::StackView> stackView = ui::View::make<ui::StackView>();
  std::shared_ptr<ui::ImageView> logoImageView = ui::View::make<ui::ImageView>();
  int selectedIndex;
  std::function<void(int)>& onTabSelected = onSelect;

  // New items and selection; the tabs are built again.
  void configure(std::vector<LobbySection> items, int selectedIndex);
  // ---- GameTypeView ----
  void select(int index) override;
  // What a tab's click does; a recogniser without a view does nothing.
  void tappedView(ui::GestureRecognizer& recognizer);

  // The tabs in order.
  std::vector<std::shared_ptr<QelLobbyNavigationItemView>> tabs() const;

  void setupView() override;
  void handleOrientationChange() override;

 private:
  void buildTabs();
  void markTabs();
};

}  // namespace app
