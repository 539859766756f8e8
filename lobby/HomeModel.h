#pragma once
// The home tab of the tabbed lobby: the tiles of its grid (the poker games, the casino, and one
// tile per casino category once a casino token has come), the banners of its carousel and the
// room's jackpots, which the jackpot strip steps through every 5 seconds on the run loop's clock.
// Every tap goes to the owner as a HomeEvent; the owner decides what it does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/declarative/Observation.h"
#include "platform/engine/BannerManager.h"
#include "platform/engine/Jackpots.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Published.h"
#include "platform/runloop/Timer.h"

namespace app {

struct HomeEvent {
  enum class HomeTap { holdemTapped, omahaTapped, sitNGoTapped, tournamentsTapped, casinoTapped };
  struct TappedItem {
    HomeTap tap;
  };
  struct TappedCasinoId {
    int64_t id;
  };
  struct TappedBanner {
    engine::Banner banner;
  };
  std::variant<TappedItem, TappedCasinoId, TappedBanner> value;
};

// A casino category as the home grid offers it.
struct HomeCategory {
  int64_t id = 0;
  std::string name;
  bool shown = true;  // only the categories flagged so get a tile
  std::string imageUrl;
};

class HomeModel : public declarative::ObservableObject, public std::enable_shared_from_this<HomeModel> {
 public:
  struct HomeItem {
    struct Local {
      std::string name;
    };
    struct Remote {
      std::string url;
    };
    std::string name;  // the caption, and the tile's identity in the grid
    std::variant<Local, Remote> image;
    std::function<void()> onAction;
  };

  // Fetches the categories for a token; the answer comes through the completion (none: failed).
  using CategorySource = std::function<void(const std::string& token,
                                            std::function<void(std::optional<std::vector<HomeCategory>>)> completion)>;

  HomeModel(std::vector<engine::Banner> urls, std::function<void(const HomeEvent&)> onEvent,
            CategorySource categories = {});
  ~HomeModel() override;

  const std::vector<engine::Banner> urls;
  const std::function<void(const HomeEvent&)> onEvent;
  runloop::Published<bool> loadingCasinos{false};
  runloop::Published<std::vector<HomeItem>> items;
  const std::optional<std::string>& casinoToken() const { return casinoToken_; }
  // Every assignment builds the tiles again.
  void setCasinoToken(std::optional<std::string> token);

  // The banner the jackpot strip shows and reports when tapped, the jackpots it steps through
  // and the one it shows.
  runloop::Published<std::optional<engine::Banner>> jackpotBanner;
  runloop::Published<std::vector<engine::JackPotsInfo>> jackpotInfos;
  runloop::Published<int> currentIndex{0};

  // The fixed tiles, the category fetch, then the jackpots and their banner (followed from
  // here on) and the rotation.
  void loadItems();
  // Starts the rotation (again from now) unless it is paused, the room's jackpot flag is off or
  // there are no jackpots.
  void startTimer();
  // Stops the rotation until resumeTimer().
  void pauseTimer();
  // The strip is in view again: the pause ends and the rotation starts if it may.
  void resumeTimer();
  bool isPaused() const { return isPaused_; }
  bool isRotating() const { return timer_ != nullptr; }
  static constexpr double kRotationInterval = 5.0;
  static constexpr const char* kUpdateBannersName = "updateBanners";

  static constexpr const char* kProviderName = "hub88";

 private:
  void fetchCategories();
  std::optional<std::string> casinoToken_;
  CategorySource categories_;
  // Answers of an earlier token that arrive late are dropped.
  unsigned fetchGeneration_ = 0;
  void subscribe();
  std::shared_ptr<runloop::Timer> timer_;
  bool isPaused_ = false;
  std::vector<runloop::AnyCancellable> subscribers_;
};

}  // namespace app
