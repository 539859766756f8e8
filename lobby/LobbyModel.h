#pragma once
// The lobby's state: the engine's rows of the current game mode narrowed by variant and limit,
// sorted and searched; the selected row with the live-lobby subscription that follows it; the
// change signals the lobby list listens to; and the callbacks through which the lobby screen
// and the main window's root hand work to each other. It has no view.
//
// Main thread only. The rows are the engine's shared rows: the shown list is a list of
// pointers, cheap to rebuild on every filter pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cashier/ActiveCasinoSessionModel.h"
#include "lobby/LobbyChatModel.h"
#include "platform/engine/BannerManager.h"
#include "platform/engine/FilterType.h"
#include "platform/engine/LimitType.h"
#include "platform/engine/LiveLobbyUpdates.h"
#include "platform/engine/LobbyGameModel.h"
#include "platform/engine/LobbyRows.h"
#include "platform/engine/Variant2.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/URL.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Subject.h"

namespace app {

using ActiveTableModel = engine::ActiveTableModel;
using engine::LobbyRow;
using engine::LobbyRows;

// Asked on every appearance of the lobby whether to show the promotional popup after a login
// (the shell's popup model; only its first call can show anything).
class PopupModel {
 public:
  virtual ~PopupModel() = default;
  virtual void showInitialPopupIfNeeded() = 0;
};

class LobbyModel : public std::enable_shared_from_this<LobbyModel> {
 public:
  enum class UIViewAction { openFilters };
  struct ViewUpdate {
    enum class Kind { updateVariantSelection };
    Kind kind = Kind::updateVariantSelection;
    engine::Variant2 variant = engine::Variant2::allGames;
    static ViewUpdate updateVariantSelection(engine::Variant2 v) { return {Kind::updateVariantSelection, v}; }
  };

  LobbyModel();
  LobbyModel(const LobbyModel&) = delete;
  LobbyModel& operator=(const LobbyModel&) = delete;

  // ---- State ----
  bool didLoadLobby = false;
  // True between the lobby screen's did-appear and did-disappear.
  bool viewIsShown = false;
  // Asked at every appearance (an InitialPopupModel unless replaced; none asks nothing).
  std::shared_ptr<PopupModel> popupModel;
  std::function<void()> onOpenCasinoView;
  std::function<void(UIViewAction)> onViewActions;
  std::function<void(const ViewUpdate&)> onViewUpdate;
  // The lobby chat; started on each appearance while the room has lobby chat.
  std::shared_ptr<LobbyChatModel> chat = std::make_shared<LobbyChatModel>();
  // Shared with the game windows that show the casino.
  std::shared_ptr<ActiveCasinoSessionModel> casinoSessionModel = std::make_shared<ActiveCasinoSessionModel>();

  // The selected row's id. Setting it publishes the value on tableSelectionSubject, hands the
  // row (or none) to updateSelectedTable and subscribes or unsubscribes its live seats; an id
  // no shown row has clears the selection.
  const std::optional<int64_t>& selectedLobbyID() const { return selectedLobbyID_; }
  void setSelectedLobbyID(std::optional<int64_t> id);

  std::function<void(bool)> onActiveCasinoUrlChanged;
  // The shown list changed and is to be reloaded.
  runloop::PassthroughSubject<runloop::Unit> reloadTableSubject;
  // Every value given to setSelectedLobbyID.
  runloop::PassthroughSubject<std::optional<int64_t>> tableSelectionSubject;
  // The index in dataSourceToShow of one row to redraw.
  runloop::PassthroughSubject<int> reloadCellSubject;
  // The game mode the screen chose (the screen sends on it).
  runloop::PassthroughSubject<engine::LobbyGameModel> currentGameModeSubject;

  // What the list shows: loadedDataSource narrowed by the search text, in its order.
  const LobbyRows& dataSourceToShow() const { return *dataSourceToShow_; }
  // The engine's rows after variant, limit and sort.
  const LobbyRows& loadedDataSource() const { return *loadedDataSource_; }
  // Filter passes run so far (each sends on reloadTableSubject once).
  uint64_t filterPasses() const { return filterPasses_; }

  // The lobby screen's limit choice writes it, then calls filterTables().
  engine::LimitType selectedLimitType = engine::LimitType::all;
  // Written through selectVariant().
  engine::Variant2 selectedVariant = engine::Variant2::allGames;
  // The list's column header writes it (the same column again: its reversed()), then calls
  // filterTables() and sends on reloadTableSubject.
  engine::FilterType sortedBy = engine::FilterType::byDefault;

  // The selected row (or none), for the lobby screen's preview.
  std::function<void(const LobbyRow&)> updateSelectedTable;
  // True while the live subscription in force was made for a ring-game row.
  bool shouldDeselectOldValue = false;
  std::function<void(const ActiveTableModel&)> onOpenActiveTable;
  std::function<void()> onOpenCasino;
  std::function<void(int64_t)> onOpenGame;

  // ---- Operations ----
  // Resets the limit, selects the variant, tells the view, filters (and resets a sort).
  void selectVariant(engine::Variant2 variant);
  // The engine's rows through variant, limit and sort, then the search.
  void filterTables();
  // For a change of the engine's rows: filters unless the last pass already saw the rows as
  // they are now. The engine posts one live update per changed row after one change of its
  // list; the first filters, the rest find every row redrawn already. True when it filtered.
  bool refilterForStoreChange();
  // loadedDataSource narrowed by the filters' search text; sends on reloadTableSubject. Text
  // that grows narrows the last result; text back to an earlier prefix takes that one's result.
  void applySearch();
  // A cash table's row changed (ring games only): the list filters again or redraws the row.
  void updateRingRow(const engine::LiveLobbyRing& update);
  // Clears the selection and the list and asks the room for the rows of the current mode.
  void requestLobbyTables();
  // The selected cash table's live seats arrived (ring games only).
  void updateSelectedRing(const engine::LiveLobbyRingSelected& update);
  // A tournament row changed (every mode but ring games): its shown row is redrawn.
  void updateTournamentRow(const engine::LiveLobbyTournament& update);
  void lobbyWillAppear();
  void lobbyDidAppear();
  // Shows a casino game in a web screen; closing it reports false on onActiveCasinoUrlChanged.
  void openCasinoSession(const foundation::URL& url);
  // The banners placed in the lobby, in order.
  std::vector<engine::Banner> lobbyBanners() const;
  // The lobby list holds no ad rows.
  bool showsAdRows() const { return false; }
  // The rows with this id, in their order.
  static LobbyRows rows(int64_t withID, const LobbyRows& in);

  // Earlier searches kept for text deleted back to them.
  static constexpr std::size_t kSearchesKept = 32;
  // Seconds after the lobby appeared at which the rows are filtered again.
  static constexpr double kRefilterDelay = 0.2;

 private:
  void selectionChanged(std::optional<int64_t> old);
  void observeFilterChanges();

  // Redraws the shown row of this id, when one is shown.
  void reloadShownRow(int64_t id);

  std::optional<int64_t> selectedLobbyID_;
  std::vector<runloop::AnyCancellable> subscriptions_;
  std::shared_ptr<const LobbyRows> dataSourceToShow_ = std::make_shared<const LobbyRows>();
  std::shared_ptr<const LobbyRows> loadedDataSource_ = dataSourceToShow_;
  // The searches since the last pass, each text a prefix of the next (the last is shown); the
  // positions in loadedDataSource of the rows found, so a longer text looks only at those.
  struct Search {
    std::string text;
    std::shared_ptr<const LobbyRows> rows;
    std::vector<uint32_t> positions;
  };
  std::vector<Search> searches_;
  // Each loaded row's name as the search compares it (case-folded), side by side in the order
  // of loadedDataSource: row i's is foldedNames_[foldedEnds_[i - 1], foldedEnds_[i]). Made by
  // the first search after a pass (once per list, however many keystrokes follow); empty until.
  std::string foldedNames_;
  std::vector<uint32_t> foldedEnds_;
  // Folded names that are not ASCII, by name, so each is folded once (ASCII folds in place).
  std::unordered_map<std::string, std::string> foldedByName_;
  void foldLoadedNames();
  std::string_view foldedName(std::size_t position) const;
  // Whether the last pass was run for the engine's list as it is now, in the mode shown now.
  bool coveredByLastPass() const;
  // The engine's list version the last pass read; the version and mode a store change filtered for.
  std::optional<uint64_t> passVersion_;
  std::optional<std::pair<uint64_t, engine::LobbyGameModel>> coalesced_;
  uint64_t filterPasses_ = 0;
  runloop::AnyCancellable refilter_;
};

}  // namespace app
