// The lobby list with 50,000 rows on screen: what a keystroke in the search costs (the model's
// search over the rows, then the list's reload and one frame laid out and painted), a sort by a
// column, a variant filter, a live delta of 100 changed rows (through the engine's per-row
// notifications, as the lobby screen follows them), and scrolling one screen. Everything runs
// on the main thread, as in the client; the budget for a keystroke is 2 ms.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyModel.h"
#include "lobby/LobbyTableView.h"
#include "platform/engine/LiveLobbyUpdates.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Variant2.h"
#include "platform/engine/room/Lobby.h"
#include "platform/render/Painter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"

namespace {

using foundation::Json;
namespace f = engine::protocol::field;

struct LobbyHost {
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(foundation::Size{1280, 800});
  std::shared_ptr<app::LobbyModel> model = std::make_shared<app::LobbyModel>();
  std::shared_ptr<app::LobbyTableView> list;
  std::unique_ptr<engine::room::Lobby> room;
  runloop::AnyCancellable reload;
  uint64_t seq = 1;

  // paints: each frame is painted too, else laid out only (the model's and the list's own work).
  LobbyHost(int rows, bool paints) : paints(paints) {
    auto& loop = runloop::RunLoop::main();
    loop.useVirtualClock(0);
    engine::LobbyManager::shared().resetForTesting();
    engine::PokerFilters::shared().reset();
    engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::ring;
    engine::room::RoomConfig c;
    c.seed = 3;
    c.cashTables = rows;
    c.sitAndGos = c.tournaments = c.spinAndGos = 0;
    c.tableTurnover = 0;
    room = std::make_unique<engine::room::Lobby>(c, 1.7e9, 0);
    Json answer = room->tablesJson(engine::room::kCashMask, 0);
    answer[f::kSeq] = seq;
    auto& store = engine::LobbyManager::shared();
    store.tablesReceived(std::move(answer), store.requestSent());
    store.joinWorkersForTesting();
    loop.runUntilIdle();
    list = ui::View::make<app::LobbyTableView>(model);
    list->setFrame({0, 100, 1280, 700});
    window->addSubview(list);
    reload = model->reloadTableSubject.sink([this](runloop::Unit) { list->reloadData(); });
    model->filterTables();
    frame();
  }
  ~LobbyHost() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    reload = {};
    window->removeFromSuperview();
    engine::PokerFilters::shared().reset();
    engine::LobbyManager::shared().resetForTesting();
  }
  // Lays out what changed and paints the whole window.
  void frame() {
    window->layoutIfNeeded();
    if (!paints) return;
    render::Painter::paint(*window, cr, window->bounds());
    cairo_surface_flush(surface);
  }
  bool paints;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
};

void BM_SearchKeystroke(benchmark::State& state) {
  LobbyHost host(static_cast<int>(state.range(0)), state.range(1) != 0);
  // Typing "sirius 1" and deleting it again, one character per keystroke.
  const std::string word = "sirius 1";
  std::vector<std::string> texts;
  for (std::size_t i = 1; i <= word.size(); ++i) texts.push_back(word.substr(0, i));
  for (std::size_t i = word.size(); i-- > 0;) texts.push_back(word.substr(0, i));
  std::size_t k = 0;
  for (auto _ : state) {
    engine::PokerFilters::shared().tableSearchText = texts[k++ % texts.size()];
    host.model->applySearch();
    host.frame();
  }
  state.counters["shown"] = static_cast<double>(host.model->dataSourceToShow().size());
}
BENCHMARK(BM_SearchKeystroke)
    ->ArgsProduct({{50000}, {0, 1}})
    ->ArgNames({"rows", "paint"})
    ->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
  LobbyHost host(static_cast<int>(state.range(0)), state.range(1) != 0);
  const engine::FilterType orders[] = {engine::FilterType::stakesAscending, engine::FilterType::playersDescending,
                                       engine::FilterType::nameAscending, engine::FilterType::averagePotDescending};
  std::size_t k = 0;
  for (auto _ : state) {
    host.list->nameFilterSelected(static_cast<int>(orders[k++ % 4]));
    host.frame();
  }
}
BENCHMARK(BM_SortByColumn)->ArgsProduct({{50000}, {0, 1}})->ArgNames({"rows", "paint"})->Unit(benchmark::kMillisecond);

void BM_FilterByVariant(benchmark::State& state) {
  LobbyHost host(static_cast<int>(state.range(0)), state.range(1) != 0);
  const engine::Variant2 variants[] = {engine::Variant2::holdem, engine::Variant2::omahaGames,
                                       engine::Variant2::allGames};
  std::size_t k = 0;
  for (auto _ : state) {
    host.model->selectVariant(variants[k++ % 3]);
    host.frame();
  }
}
BENCHMARK(BM_FilterByVariant)
    ->ArgsProduct({{50000}, {0, 1}})
    ->ArgNames({"rows", "paint"})
    ->Unit(benchmark::kMillisecond);

// 100 rows change in one delta: the store applies it and posts one live update per row, the
// model (as the lobby screen hands it each) filters and sorts again, the list reloads keeping
// its place, and one frame is laid out and painted.
void BM_LiveUpdateOf100Rows(benchmark::State& state) {
  LobbyHost host(static_cast<int>(state.range(0)), state.range(1) != 0);
  engine::ObservableClass screen;
  screen.addListener<engine::LiveLobbyRing>(
      engine::NotificationNames::liveLobbyRingUpdated,
      [&](const engine::LiveLobbyRing& update) { host.model->updateRingRow(update); });
  host.list->tableView->setContentOffset({0, 48.0 * 2000});
  host.frame();
  std::vector<Json> rows;
  for (std::size_t i = 0; i < 100; ++i)
    rows.push_back(host.room->entries()[i * 97 % host.room->size()].toJson(0, 1.7e9));
  int round = 0;
  const uint64_t passesBefore = host.model->filterPasses();
  for (auto _ : state) {
    state.PauseTiming();
    Json changed = Json::array();
    for (auto row : rows) {
      row[engine::protocol::row::kAveragePot] = 100 + round;
      changed.push_back(std::move(row));
    }
    ++round;
    Json delta{{f::kSeq, ++host.seq}, {f::kChanged, std::move(changed)}};
    state.ResumeTiming();
    engine::LobbyManager::shared().deltaReceived(delta);
    host.frame();
  }
  state.counters["passes"] =
      static_cast<double>(host.model->filterPasses() - passesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LiveUpdateOf100Rows)
    ->ArgsProduct({{50000}, {0, 1}})
    ->ArgNames({"rows", "paint"})
    ->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State& state) {
  LobbyHost host(static_cast<int>(state.range(0)), state.range(1) != 0);
  auto& table = *host.list->tableView;
  double screen = table.bounds().height();
  double limit = table.maximumContentOffset().y;
  double y = 0;
  for (auto _ : state) {
    y += screen;
    if (y > limit) y = 0;
    table.setContentOffset({0, y});
    host.frame();
  }
  state.counters["cells"] = static_cast<double>(table.cellsCreated());
  state.counters["rows"] = static_cast<double>(host.model->dataSourceToShow().size());
}
BENCHMARK(BM_ScrollOneScreen)->Args({50000, 1})->ArgNames({"rows", "paint"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
