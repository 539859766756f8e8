#include "lobby/HomeModel.h"

#include "platform/engine/Localisation.h"

namespace app {

HomeModel::HomeModel(std::vector<engine::Banner> urls, std::function<void(const HomeEvent&)> onEvent,
                     CategorySource categories)
    : urls(std::move(urls)), onEvent(std::move(onEvent)), categories_(std::move(categories)) {
  publishes(loadingCasinos, items);
}

void HomeModel::setCasinoToken(std::optional<std::string> token) {
  casinoToken_ = std::move(token);
  loadItems();
}

void HomeModel::loadItems() {
  using Tap = HomeEvent::HomeTap;
  std::weak_ptr<HomeModel> weak = weak_from_this();
  auto tile = [weak](std::string name, const char* image, Tap tap) {
    return HomeItem{std::move(name), HomeItem::Local{image}, [weak, tap] {
                      if (auto self = weak.lock(); self && self->onEvent) self->onEvent({HomeEvent::TappedItem{tap}});
                    }};
  };
  items = std::vector<HomeItem>{
      tile(engine::clean("LABEL.HOLDEM"), "lobby_thumbnail_holdem", Tap::holdemTapped),
      tile(engine::clean("LABEL.OMAHA"), "lobby_thumbnail_omaha", Tap::omahaTapped),
      tile(engine::clean("BUTTON.SITNGO"), "lobby_thumbnail_sitngo", Tap::sitNGoTapped),
      tile(engine::clean("BUTTON.TOURNEY"), "lobby_thumbnail_tournaments", Tap::tournamentsTapped),
      tile(engine::clean("LABEL.CASINOGAMES"), "lobby_thumbnail_casino", Tap::casinoTapped),
  };
  fetchCategories();
}

void HomeModel::fetchCategories() {
  const unsigned generation = ++fetchGeneration_;
  if (!casinoToken_ || !categories_) {
    loadingCasinos = false;
    return;
  }
  loadingCasinos = true;
  std::weak_ptr<HomeModel> weak = weak_from_this();
  categories_(*casinoToken_, [weak, generation](std::optional<std::vector<HomeCategory>> answer) {
    auto self = weak.lock();
    if (!self || generation != self->fetchGeneration_) return;
    self->loadingCasinos = false;
    if (!answer) return;
    std::vector<HomeItem> tiles;
    for (const auto& category : *answer) {
      if (!category.shown) continue;
      // A category without a picture of its own shows the casino tile's.
      std::variant<HomeItem::Local, HomeItem::Remote> image = HomeItem::Local{"lobby_thumbnail_casino"};
      if (!category.imageUrl.empty()) image = HomeItem::Remote{category.imageUrl};
      tiles.push_back(HomeItem{category.name, std::move(image), [weak, id = category.id] {
                                 if (auto model = weak.lock(); model && model->onEvent)
                                   model->onEvent({HomeEvent::TappedCasinoId{id}});
                               }});
    }
    if (tiles.empty()) return;
    auto list = self->items.get();
    const auto at = list.size() >= 2 ? list.end() - 1 : list.begin();
    list.insert(at, tiles.begin(), tiles.end());
    self->items = std::move(list);
  });
}

}  // namespace app
