#include "lobby/HomeModel.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/foundation/NotificationCenter.h"

namespace app {

HomeModel::HomeModel(std::vector<engine::Banner> urls, std::function<void(const HomeEvent&)> onEvent,
                     CategorySource categories)
    : urls(std::move(urls)), onEvent(std::move(onEvent)), categories_(std::move(categories)) {
  publishes(loadingCasinos, items, jackpotBanner, jackpotInfos, currentIndex);
}

HomeModel::~HomeModel() {
  // The run loop holds a scheduled timer: it would go on firing without the model.
  if (timer_) timer_->invalidate();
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
  subscribe();
}

void HomeModel::subscribe() {
  auto& session = engine::SessionManager::shared();
  jackpotInfos = session.jackpotInfos();
  std::weak_ptr<HomeModel> weak = weak_from_this();
  subscribers_.push_back(
      session.jackpotPublisher().receiveOnMain().sink([weak](const std::vector<engine::JackPotsInfo>& list) {
        if (auto self = weak.lock()) self->jackpotInfos = list;
      }));
  const auto& banners = engine::BannerManager::shared().jackpotBanners();
  if (!banners.empty()) jackpotBanner = banners.front();
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto token = center.addObserver(this, kUpdateBannersName, [weak](const foundation::Notification&) {
    auto self = weak.lock();
    if (!self || self->jackpotBanner.get()) return;
    const auto& list = engine::BannerManager::shared().jackpotBanners();
    if (!list.empty()) self->jackpotBanner = list.front();
  });
  subscribers_.push_back(
      runloop::AnyCancellable([token] { foundation::NotificationCenter::defaultCenter().removeObserver(token); }));
  startTimer();
}

void HomeModel::startTimer() {
  if (isPaused_ || !engine::BannerManager::shared().isJackpotEnabled() || jackpotInfos->empty()) return;
  if (timer_) timer_->invalidate();
  std::weak_ptr<HomeModel> weak = weak_from_this();
  timer_ = runloop::Timer::scheduledTimer(kRotationInterval, true, [weak](runloop::Timer&) {
    auto self = weak.lock();
    if (!self) return;
    const auto count = static_cast<int>(self->jackpotInfos->size());
    // The list may have shrunk since the last step.
    self->currentIndex = count == 0 ? 0 : (self->currentIndex.get() + 1) % count;
  });
}

void HomeModel::pauseTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  isPaused_ = true;
}

void HomeModel::resumeTimer() {
  isPaused_ = false;
  startTimer();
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
