/*
 * Builds the lobby's title bar and passes its taps to a delegate. setupView creates the buttons
 * and the strip of active tables, lays them out from both ends and then calls localize for the
 * titles. The variant button is the one control with state of its own: variantTapped moves
 * variant_ on, redraws the title and then tells the delegate. Taps go to lobbyTitleDelegate, while
 * the strip of tables gets the separate delegate member on each reload.
 */
#include "lobby/LobbyNavigationBarView.h"

#include <algorithm>

#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

namespace {
// Holds the delegate for the length of the call, so it cannot be destroyed halfway through a tap.
// With no delegate, or one already gone, the tap does nothing.
template <typename F>
void call(const std::weak_ptr<GameNavigationBarViewDelegate>& delegate, F&& f) {
  if (auto d = delegate.lock()) f(*d);
}
}  // namespace

// A missing icon is only logged: the button is still returned, 36 by 36 and without an image, so
// callers can add actions and constraints without a null check.
std::shared_ptr<ui::Button> LobbyNavigationBarView::makeIconButton(const std::string& icon,
                                                                   const std::string& identifier) {
  auto button = ui::View::make<ui::Button>();
  button->setAccessibilityIdentifier(identifier);
  if (auto image = ui::Image::named("icons/" + icon)) {
    button->setImage(image);
  } else {
    engine::Loggers::warning("lobby title bar: no icon " + icon);
  }
  button->setTintColor(design::Colors::primaryText());
  button->makeConstraints([](layout::ConstraintMaker& make) { make.width.height.equalTo(36); });
  return button;
}

void LobbyNavigationBarView::setupView() {
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  auto weak = weakSelf<LobbyNavigationBarView>();
  // Looks the delegate up at each tap instead of copying it now, so one set or replaced after
  // setupView still gets the taps. If the bar itself is gone the result is an empty pointer, which
  // call ignores.
  auto weakDelegate = [weak] {
    auto self = weak.lock();
    return self ? self->lobbyTitleDelegate : std::weak_ptr<GameNavigationBarViewDelegate>{};
  };

  menuButton = makeIconButton("menu", "lobby.menu");
  menuButton->addAction(ui::ControlEvent::touchUpInside,
                        [weakDelegate](ui::Control&) { call(weakDelegate(), [](auto& d) { d.menuTapped(); }); });

  variantButton = ui::View::make<ui::Button>();
  variantButton->setAccessibilityIdentifier("lobby.variant");
  variantButton->setTitleFont(customBoldFont(16));
  variantButton->setTitleColor(design::Colors::primaryText());
  variantButton->addTarget(weak, &LobbyNavigationBarView::variantTapped, ui::ControlEvent::touchUpInside);

  collection = ui::View::make<ActiveTablesCollectionView>();
  collection->setAccessibilityIdentifier("lobby.activeTables");

  featureInfoButton = makeIconButton("info", "lobby.featureInfo");
  featureInfoButton->addAction(ui::ControlEvent::touchUpInside, [weakDelegate](ui::Control&) {
    call(weakDelegate(), [](auto& d) { d.featureInfoTapped(); });
  });
  currencyButton = ui::View::make<ui::Button>();
  currencyButton->setAccessibilityIdentifier("lobby.currency");
  currencyButton->setTitleFont(customBoldFont(14));
  currencyButton->setTitleColor(design::Colors::accentText());
  currencyButton->addAction(ui::ControlEvent::touchUpInside, [weakDelegate](ui::Control&) {
    call(weakDelegate(), [](auto& d) { d.currencyTapped(); });
  });
  filterButton = makeIconButton("filter", "lobby.filter");
  filterButton->addAction(ui::ControlEvent::touchUpInside,
                          [weakDelegate](ui::Control&) { call(weakDelegate(), [](auto& d) { d.filterTapped(); }); });
  resizeWindowsButton = makeIconButton("updown", "lobby.resizeWindows");
  resizeWindowsButton->setHidden(true);
  casinoButton = makeIconButton("star", "lobby.casino");
  casinoButton->setHidden(true);
  casinoButton->addAction(ui::ControlEvent::touchUpInside, [weakDelegate](ui::Control&) {
    call(weakDelegate(), [](auto& d) { d.openActiveCasinoTapped(); });
  });

  rightStack_ = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{
      featureInfoButton, currencyButton, filterButton, resizeWindowsButton, casinoButton});
  rightStack_->setAxis(layout::Axis::horizontal);
  rightStack_->setSpacing(8);
  rightStack_->setAlignment(ui::StackAlignment::center);

  // All four become subviews before any constraint is made, because the constraints below tie them
  // to the bar and to each other.
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{menuButton, variantButton, collection, rightStack_})
    addSubview(v);
  makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(kHeight); });
  menuButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(12);
    make.centerY.equalToSuperview();
  });
  variantButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(menuButton->rightAnchor()).offset(12);
    make.centerY.equalToSuperview();
  });
  rightStack_->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().inset(12);
    make.centerY.equalToSuperview();
  });
  // The left edge is fixed and the right edge is only limited, so the strip can be narrower than
  // the gap but must stay 16 clear of the right-hand buttons.
  collection->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(variantButton->rightAnchor()).offset(16);
    make.right.lessThanOrEqualTo(rightStack_->leftAnchor()).offset(-16);
    make.top.bottom.equalToSuperview().inset(8);
  });
  // Comes last because it writes to the variant and currency buttons created above.
  localize();
}

// Reads the currency from the skin on each call, so a changed currency appears only after this
// runs again.
void LobbyNavigationBarView::localize() {
  variantButton->setTitle(variant_ == engine::Variant2::allGames ? engine::gameTypeAllString()
                                                                 : engine::getStringName(variant_));
  currencyButton->setTitle(engine::Skin::shared().currentCurrency);
}

// Changes the title without telling the delegate, so the owner can set the variant from outside
// and not get its own choice reported back.
void LobbyNavigationBarView::setShownVariant(engine::Variant2 variant) {
  variant_ = variant;
  localize();
}

void LobbyNavigationBarView::variantTapped() {
  // Until the variant list exists the button steps through every game and the families.
  static const std::vector<engine::Variant2> variants{engine::Variant2::allGames, engine::Variant2::holdemGames,
                                                      engine::Variant2::omahaGames, engine::Variant2::mixedGames};
  auto it = std::find(variants.begin(), variants.end(), variant_);
  // The end test comes first, so std::next is not taken past the end. omahaGames leads to
  // mixedGames, mixedGames wraps round to allGames, and a variant outside the list, such as
  // holdem, also goes to allGames.
  engine::Variant2 next = (it == variants.end() || std::next(it) == variants.end()) ? variants.front() : *std::next(it);
  setShownVariant(next);
  call(lobbyTitleDelegate, [next](auto& d) { d.variantSelected(next); });
}

void LobbyNavigationBarView::reloadActiveTables() {
  // Handed over before the reload, so the strip already has the current delegate when it rebuilds
  // its contents.
  collection->activeDelegate = delegate;
  collection->reloadData();
  setNeedsLayout();
}

}  // namespace app
