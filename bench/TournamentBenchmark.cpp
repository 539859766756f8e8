// A 1,000-player tournament played to its end by bots on the virtual clock: 112 tables dealt by
// table sessions, balanced and merged down to the final table. Reports the hands and the hand
// events (blinds, cards, actions, pots) handled per second of real time. And a whole room of the
// default size left alone for a virtual hour, by how many sit-and-gos bots play alone (-1: every
// one): the real time that hour costs the room's loop.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/runloop/RunLoop.h"

namespace {

using namespace engine::room;

class BotPurse : public Purse {
 public:
  bool debit(std::int64_t, int, std::int64_t) override { return true; }
  void credit(std::int64_t, int, std::int64_t amount) override { paid += amount; }
  bool takeTicket(std::int64_t, std::int64_t) override { return false; }
  void returnTicket(std::int64_t, std::int64_t) override {}
  std::int64_t paid = 0;
};

void BM_TournamentOfAThousandBots(benchmark::State& state) {
  auto& loop = runloop::RunLoop::main();
  std::int64_t hands = 0, events = 0;
  double virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loop.useVirtualClock();
    BotPurse purse;
    DealerTiming timing;  // the dealer's own pauses and bot thinking times
    BotNames names{Random(9)};
    std::int64_t nextBot = 1;
    TournamentDirector::Options options;
    options.botRegisterSeconds = 0.01;
    auto director = std::make_unique<TournamentDirector>(purse, timing, &names, &nextBot, 2026, options);
    TournamentRules rules;
    rules.id = 1;
    rules.name = "Thousand";
    rules.buyIn = 100;
    rules.maxPlayers = 1000;
    rules.startingChips = 10000;
    rules.blinds = BlindStructure::standard(10000, 300, 6, 300);
    Tournament& t = director->add(rules);
    director->start();
    state.ResumeTiming();
    double start = loop.now();
    while (t.phase() != TournamentPhase::finished && loop.now() - start < 1e6) loop.advance(60);
    state.PauseTiming();
    if (t.phase() != TournamentPhase::finished) state.SkipWithError("the tournament did not finish");
    if (purse.paid != 100 * 1000) state.SkipWithError("the pool was not paid exactly");
    virtualSeconds += loop.now() - start;
    hands += director->handsDealt();
    events += director->eventsApplied();
    director.reset();
    loop.reset();
    state.ResumeTiming();
  }
  state.counters["hands"] = static_cast<double>(hands);
  state.counters["hands_per_second"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
  state.counters["events_per_second"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
  state.counters["virtual_hours"] = virtualSeconds / 3600;
}
BENCHMARK(BM_TournamentOfAThousandBots)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleRoomForAVirtualHour(benchmark::State& state) {
  auto& loop = runloop::RunLoop::main();
  std::int64_t hands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loop.useVirtualClock();
    RoomConfig config;
    config.wallClockAtStart = 1.7e9;
    config.botSitAndGos = static_cast<int>(state.range(0));
    auto room = Room::create(config, loop);
    state.ResumeTiming();
    for (int minute = 0; minute < 60; ++minute) loop.advance(60);
    state.PauseTiming();
    hands += room->tournaments().handsDealt();
    room.reset();
    loop.reset();
    state.ResumeTiming();
  }
  state.counters["tournament_hands"] = static_cast<double>(hands) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleRoomForAVirtualHour)->Arg(-1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
