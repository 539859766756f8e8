#pragma once
// The pieces of the tabbed lobby: the banner carousel over everything, the section strip of
// titled tabs, the variant tabs with the limit choices under them, and the filter panel the
// filter button opens.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/BannerManager.h"
#include "platform/engine/LimitType.h"
#include "platform/engine/Variant2.h"
#include "platform/runloop/Subject.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/ImageView.h"
#include "ui/GameTypeView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

// The tabbed strip of the game sections: (title, image name) items of equal widths.
class HorizontalCellStackView : public BaseView, public GameTypeView {
 public:
  HorizontalCellStackView(Passkey key, std::vector<std::pair<std::string, std::string>> items, int selectedIndex)
      : BaseView(key), items_(std::move(items)), selectedIndex_(selectedIndex) {}
  std::string typeName() const override { return "HorizontalCellStackView"; }

  void configure(std::vector<std::pair<std::string, std::string>> items, int selectedIndex);
  void select(int index) override;
  int selectedIndex() const { return selectedIndex_; }
  const std::vector<std::shared_ptr<ZarvoButton>>& cells() const { return cells_; }

  void setupView() override;

 private:
  void build();
  std::vector<std::pair<std::string, std::string>> items_;
  std::vector<std::shared_ptr<ZarvoButton>> cells_;
  int selectedIndex_;
};

// Tabs of all variants, Hold'em and Omaha, the filter button, and the limits under them.
class TabbedGameFiltersView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "TabbedGameFiltersView"; }

  static constexpr double kRowHeight = 40;
  enum class Tab { all = 0, holdem = 1, omaha = 2 };
  struct Event {
    enum class Kind { tappedVariant, tappedLimitFilter, filterTapped };
    Kind kind;
    engine::Variant2 variant = engine::Variant2::allGames;
    engine::LimitType limit = engine::LimitType::all;
  };
  std::function<void(const Event&)> onEvent;

  // Marks the tab; a tab already selected stays as it is.
  void selectTab(int index);
  int selectedTab() const { return selectedTab_; }
  const std::vector<std::shared_ptr<ZarvoButton>>& tabs() const { return tabs_; }

  void setupView() override;

 private:
  void markLimits(engine::LimitType limit);
  std::vector<std::shared_ptr<ZarvoButton>> tabs_, limits_;
  std::shared_ptr<ZarvoButton> filterButton_;
  int selectedTab_ = -1;
};

// The banners placed in the lobby, one at a time across the width; a click hands the banner
// shown to onAction. Without banners it shows the skin's lobby banner.
class InfiniteCarouselView : public BaseView {
 public:
  InfiniteCarouselView(Passkey key, std::vector<engine::Banner> banners) : BaseView(key), banners(std::move(banners)) {}
  std::string typeName() const override { return "InfiniteCarouselView"; }

  std::vector<engine::Banner> banners;
  std::function<void(const engine::Banner&)> onAction;
  std::shared_ptr<ui::ImageView> imageView = ui::View::make<ui::ImageView>();
  // The next banner (after the last, the first again).
  void showNext();
  std::size_t shownIndex() const { return shown_; }
  // While in a window and shown, the carousel moves on by itself this often (run loop clock).
  static constexpr double kAdvanceInterval = 5;

  ~InfiniteCarouselView() override;
  void setupView() override;
  void didMoveToWindow() override;

 private:
  void show();
  std::size_t shown_ = 0;
  std::shared_ptr<runloop::Timer> advance_;
};

// The state of the tabbed lobby's filter panel and what its controls ask for.
class LobbyFilterViewModel {
 public:
  struct Event {
    enum class Kind {
      searchText,
      onlyMyTournaments,
      stakes,
      occupancy,
      highToLow,
      tournamentBuyIn,
      tournamentStatus,
      tournamentVisibility,
      reset
    };
    Kind kind;
    std::string text = {};
    bool flag = false;
    bool secondFlag = false;       // tournamentVisibility: hide satellites (flag: show completed)
    std::vector<int> levels = {};  // the levels or states chosen, by their numbers; empty: any
  };
  bool isExpanded = false;
  // The game mode shown is not the first (the cash games).
  bool isNotFirstGameMode = false;
  runloop::PassthroughSubject<Event> events;
  runloop::PassthroughSubject<runloop::Unit> changed;
};

// Under the tabbed filters: nothing while collapsed; open, the search field, highest stakes
// first and the reset of every filter, then the choices of the game mode shown: stakes and
// seats taken for cash games; the user's own tournaments, buy-in, state, finished ones and
// satellites for the tournament modes. Each choice shows what the engine's filters hold.
class LobbyFilterDetailView : public BaseView {
 public:
  LobbyFilterDetailView(Passkey key, std::shared_ptr<LobbyFilterViewModel> model)
      : BaseView(key), model(std::move(model)) {}
  std::string typeName() const override { return "LobbyFilterDetailView"; }

  static constexpr double kRowHeight = 32, kRowGap = 8, kMargin = 10;
  // Open: two rows for cash games, three for tournaments.
  double expandedHeight() const;

  // A row of choices of which any number may be on (none on: no restriction).
  struct ChoiceRow {
    std::shared_ptr<LabelText> title;
    std::vector<std::shared_ptr<ZarvoButton>> choices;  // tag: the level's number
  };

  std::shared_ptr<LobbyFilterViewModel> model;
  std::shared_ptr<LoginTextField> searchField = ui::View::make<LoginTextField>();
  std::shared_ptr<ZarvoButton> highToLowButton, resetButton, onlyMineButton, showCompleteButton, hideSatellitesButton;
  ChoiceRow stakes, occupancy, buyIn, status;

  // Shown or collapsed as the model says, with the rows of the game mode, marked as the
  // engine's filters are.
  void update();
  void setupView() override;

 private:
  ChoiceRow makeRow(const std::string& title, const std::string& id,
                    const std::vector<std::pair<int, std::string>>& choices, LobbyFilterViewModel::Event::Kind kind);
  void placeRow(const ChoiceRow& row, int line, ui::View* after);
  std::shared_ptr<ZarvoButton> makeToggle(const std::string& title, const std::string& id,
                                          std::function<void(bool)> onChange);
  void sendLevels(const ChoiceRow& row, LobbyFilterViewModel::Event::Kind kind);
  runloop::AnyCancellable changed_;
  std::vector<runloop::AnyCancellable> watches_;
};

}  // namespace app
