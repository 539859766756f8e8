#pragma once
// The bar over the desktop lobby's list: the variant choice (every variant, Hold'em, Omaha,
// mixed games), the filter button and the search field. A variant or the filter button goes to
// onEvent; the search field writes the filters' search text itself (lower-cased, as stored).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Variant2.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyDesktopSupplementaryView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyDesktopSupplementaryView"; }

  static constexpr double kHeight = 44;
  static constexpr double kSearchWidth = 220;

  struct Event {
    enum class Kind { onTappedVariant, onFilterTapped };
    Kind kind;
    engine::Variant2 variant = engine::Variant2::allGames;
  };
  std::function<void(const Event&)> onEvent;

  // The variants offered, in the bar's order.
  static const std::vector<engine::Variant2>& variants();
  std::vector<std::shared_ptr<ZarvoButton>> variantButtons;
  std::shared_ptr<ZarvoButton> filterButton;
  std::shared_ptr<LoginTextField> searchField = ui::View::make<LoginTextField>();

  // Marks the variant's button (none when the bar does not offer it).
  void showVariant(engine::Variant2 variant);

  void setupView() override;
};

}  // namespace app
