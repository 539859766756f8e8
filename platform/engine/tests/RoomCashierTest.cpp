#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/Cashier.h"
#include "platform/engine/room/SecureRandom.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using foundation::Json;
namespace p = engine::protocol;
constexpr int kUSD = 1, kPLAY = 2;

// The room's accounts, their purse and the cashier over them, as the room wires them.
class RoomCashierTest : public runloop::testing::VirtualTimeTest {
 protected:
  RoomCashierTest() {
    config_.passwordIterations = 1000;
    dir_ = std::filesystem::temp_directory_path() / ("room-books-" + SecureRandom::hex(4));
  }
  ~RoomCashierTest() override {
    cashier_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A fresh room over the same books, as after a restart of the client.
  void start(bool withBooks = false) {
    cashier_.reset();
    purse_.reset();
    accounts_ = std::make_unique<Accounts>(config_, outbox_);
    for (const char* name : {"alice", "bob"}) {
      auto a = accounts_->registerAccount(
          Json{{"username", name}, {"password", "s3cret-pw"}, {"email", std::string(name) + "@example.org"}});
      ASSERT_TRUE(a.ok()) << a.error;
    }
    purse_ = std::make_unique<AccountsPurse>(*accounts_);
    cashier_ = std::make_unique<Cashier>(*accounts_, *purse_, runloop::RunLoop::main(), 1.7e9,
                                         withBooks ? booksPath() : std::string(), kHold);
    purse_->moved = [this](std::int64_t a, int cur, std::int64_t d) { cashier_->recordTableMovement(a, cur, d); };
  }
  std::string booksPath() const { return (dir_ / "room-books.json").string(); }

  std::int64_t id(const std::string& name) const { return accounts_->accountNamed(name)->id; }
  std::int64_t balance(const std::string& name, int cur) const { return purse_->balance(id(name), cur); }

  RoomAnswer deposit(const std::string& who, Json amount, const std::string& gateway, int cur = kUSD) {
    return cashier_->deposit(id(who), Json{{"amount", amount}, {"gateway", gateway}, {"currency", cur}});
  }
  RoomAnswer withdraw(const std::string& who, Json amount, const std::string& gateway, Json info, int cur = kUSD) {
    return cashier_->withdraw(id(who),
                              Json{{"amount", amount}, {"gateway", gateway}, {"currency", cur}, {"bankingInfo", info}});
  }
  RoomAnswer send(const std::string& who, Json amount, const std::string& to, int cur = kUSD) {
    return cashier_->sendMoney(id(who), Json{{"amount", amount}, {"playerName", to}, {"currency", cur}});
  }
  Json history(const std::string& who, int offset = 0, int limit = 100) {
    return cashier_->history(id(who), Json{{"offset", offset}, {"limit", limit}}).payload;
  }

  static constexpr double kHold = 3600;
  const Json bankInfo{{"iban", "MT84MALT011000012345MTLCAST001S"}, {"name", "Alice A"}};
  RoomConfig config_;
  Outbox outbox_;
  std::filesystem::path dir_;
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<AccountsPurse> purse_;
  std::unique_ptr<Cashier> cashier_;
};

TEST_F(RoomCashierTest, EveryGatewayTakesAmountsWithinItsLimitsOnly) {
  start();
  // Every currency of the room has a deposit gateway, each limit in that currency's units.
  for (const auto& cur : ServerInfo::currencies()) {
    bool found = false;
    for (const auto& g : cashier_->gateways()) found = found || (g.currencyId == cur.id);
    EXPECT_TRUE(found) << cur.code;
  }
  for (const auto& g : cashier_->gateways()) {
    bool isDeposit = g.kind == RoomGateway::Kind::deposit;
    Json info = Json::object();
    for (const auto& f : g.fields)
      if (!f.isAmount) info[f.key] = f.valueStrings.empty() ? "value" : f.valueStrings.front();
    struct Case {
      Json amount;
      const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {g.minAmount - 1, g.minAmount > 1 ? Cashier::kUnderLimit : Cashier::kBadAmount},
        {g.minAmount, ""},
        {g.maxAmount, ""},
        {g.maxAmount + 1, Cashier::kOverLimit},
        {0, Cashier::kBadAmount},
        {-g.minAmount, Cashier::kBadAmount},
        {p::kMaxAmount + 1, Cashier::kBadAmount},
        {static_cast<double>(g.minAmount) + 0.5, Cashier::kBadAmount},
        {std::to_string(g.minAmount), Cashier::kBadAmount},
    };
    for (const auto& c : cases) {
      // Enough to withdraw the largest amount, so that only the limit decides.
      accounts_->mutableAccount(id("alice"))->balances[ServerInfo::currency(g.currencyId).code] = g.maxAmount * 2;
      std::int64_t before = balance("alice", g.currencyId);
      RoomAnswer a = isDeposit ? deposit("alice", c.amount, g.identifier, g.currencyId)
                               : withdraw("alice", c.amount, g.identifier, info, g.currencyId);
      EXPECT_EQ(a.error, c.error) << g.identifier << " " << c.amount.dump() << ": " << a.message;
      std::int64_t moved = a.ok() ? c.amount.get<std::int64_t>() : 0;
      EXPECT_EQ(balance("alice", g.currencyId), before + (isDeposit ? moved : -moved)) << g.identifier;
      if (!a.ok()) {
        EXPECT_FALSE(a.message.empty()) << "a refusal says why";
      }
    }
  }
  // A gateway of another currency is not this one's.
  EXPECT_EQ(deposit("alice", 1000, "card", kPLAY).error, Cashier::kUnknownGateway);
  EXPECT_EQ(deposit("alice", 1000, "nope").error, Cashier::kUnknownGateway);
}

TEST_F(RoomCashierTest, AWithdrawalNeedsItsFieldsAndTheMoneyAndWaitsPendingUntilItSettles) {
  start();
  accounts_->mutableAccount(id("alice"))->balances = Json{{"USD", 10000}};
  EXPECT_EQ(withdraw("alice", 5000, "bank", Json{{"name", "Alice"}}).message, "IBAN is missing.");
  EXPECT_EQ(withdraw("alice", 5000, "bank", Json{{"iban", "  "}, {"name", "A"}}).error, Cashier::kFieldMissing);
  EXPECT_EQ(withdraw("alice", 5000, "wallet", Json{{"wallet", "Elsewhere"}}).error, Cashier::kFieldMissing);
  EXPECT_EQ(withdraw("alice", 10001, "bank", bankInfo).error, Cashier::kNotEnoughFunds);
  EXPECT_EQ(balance("alice", kUSD), 10000);

  ASSERT_TRUE(withdraw("alice", 4000, "bank", bankInfo).ok());
  ASSERT_TRUE(withdraw("alice", 3000, "wallet", Json{{"wallet", "ZarvoPay"}}).ok());
  EXPECT_EQ(balance("alice", kUSD), 3000) << "what is pending is held";
  Json h = history("alice");
  ASSERT_EQ(h["total"], 2);
  EXPECT_EQ(h["transactions"][0]["state"], "pending");
  EXPECT_EQ(h["transactions"][0]["statusCode"], 2);

  // Cancelling gives back every pending withdrawal of the currency, once.
  EXPECT_EQ(cashier_->cancelWithdrawal(id("alice"), Json{{"currency", kPLAY}}).error, Cashier::kNothingPending);
  ASSERT_TRUE(cashier_->cancelWithdrawal(id("alice"), Json{{"currency", kUSD}}).ok());
  EXPECT_EQ(balance("alice", kUSD), 10000);
  EXPECT_EQ(cashier_->cancelWithdrawal(id("alice"), Json{{"currency", kUSD}}).error, Cashier::kNothingPending);
  EXPECT_EQ(balance("alice", kUSD), 10000);

  // One that settles can no longer be cancelled.
  ASSERT_TRUE(withdraw("alice", 2000, "bank", bankInfo).ok());
  advance(kHold - 1);
  EXPECT_EQ(history("alice")["transactions"][0]["state"], "pending");
  advance(1);
  EXPECT_EQ(history("alice")["transactions"][0]["state"], "completed");
  EXPECT_EQ(cashier_->cancelWithdrawal(id("alice"), Json{{"currency", kUSD}}).error, Cashier::kNothingPending);
  EXPECT_EQ(balance("alice", kUSD), 8000);
}

TEST_F(RoomCashierTest, TransfersGoOnlyToAnotherKnownPlayerWithinTheBalance) {
  start();
  accounts_->mutableAccount(id("alice"))->balances = Json{{"USD", 5000}};
  struct Case {
    Json amount;
    const char* to;
    const char* error;
  };
  const Case refused[] = {
      {100, "nobody", Cashier::kUnknownPlayer}, {100, "", Cashier::kUnknownPlayer},
      {100, "alice", Cashier::kSelfTransfer},   {100, "ALICE", Cashier::kSelfTransfer},
      {5001, "bob", Cashier::kNotEnoughFunds},  {0, "bob", Cashier::kBadAmount},
      {-5, "bob", Cashier::kBadAmount},         {12.5, "bob", Cashier::kBadAmount},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(send("alice", c.amount, c.to).error, c.error) << c.amount.dump() << " to " << c.to;
    EXPECT_EQ(balance("alice", kUSD), 5000);
    EXPECT_EQ(balance("bob", kUSD), 0);
  }
  auto a = send("alice", 1250, "Bob");
  ASSERT_TRUE(a.ok()) << a.message;
  EXPECT_EQ(a.payload["Text"], "You sent $12.50 to bob.");
  EXPECT_EQ(balance("alice", kUSD), 3750);
  EXPECT_EQ(balance("bob", kUSD), 1250);
  EXPECT_EQ(history("alice")["transactions"][0]["kind"], "transferOut");
  EXPECT_EQ(history("bob")["transactions"][0]["kind"], "transferIn");
  EXPECT_EQ(history("bob")["transactions"][0]["counterpart"], "alice");
}

TEST_F(RoomCashierTest, TheHistoryIsReadPageByPageNewestFirst) {
  start();
  for (int i = 1; i <= 25; ++i) ASSERT_TRUE(deposit("alice", 1000 + i, "card").ok());
  Json first = history("alice", 0, 20), second = history("alice", 20, 20), past = history("alice", 40, 20);
  EXPECT_EQ(first["total"], 25);
  ASSERT_EQ(first["transactions"].size(), 20u);
  ASSERT_EQ(second["transactions"].size(), 5u);
  EXPECT_TRUE(past["transactions"].empty());
  EXPECT_EQ(first["transactions"][0]["amount"], 1025);
  EXPECT_EQ(second["transactions"][4]["amount"], 1001);
  EXPECT_EQ(history("bob")["total"], 0) << "nobody reads another's books";
}

// A table as the purse sees it: chips bought in leave the balance, what is left goes back.
TEST_F(RoomCashierTest, TheBooksBalanceAfterAMixOfTenThousandOperations) {
  start();
  std::mt19937_64 rng(7);
  const std::vector<std::string> players{"alice", "bob", "demo"};
  std::map<std::pair<std::string, int>, std::int64_t> atTables;  // chips out on the tables
  std::map<int, std::int64_t> expected;                          // by currency: deposits - withdrawals
  auto sum = [&](int cur) {
    std::int64_t s = 0;
    for (const auto& n : players) s += balance(n, cur) + atTables[{n, cur}];
    return s;
  };
  for (int cur : {kUSD, kPLAY}) expected[cur] = sum(cur);
  auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  int accepted = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string& who = players[static_cast<std::size_t>(pick(0, 2))];
    int cur = pick(0, 3) == 0 ? kPLAY : kUSD;
    switch (pick(0, 5)) {
      case 0: {
        std::int64_t amount = pick(-10, 600000);
        auto a =
            cur == kUSD ? deposit(who, amount, pick(0, 1) ? "card" : "wallet") : deposit(who, amount, "chips", kPLAY);
        if (a.ok()) expected[cur] += amount, ++accepted;
        break;
      }
      case 1: {
        std::int64_t amount = pick(0, 300000);
        auto a = withdraw(who, amount, "bank", bankInfo);
        if (a.ok()) expected[kUSD] -= amount, ++accepted;
        break;
      }
      case 2: {
        std::int64_t before = sum(kUSD);
        auto a = cashier_->cancelWithdrawal(id(who), Json{{"currency", kUSD}});
        if (a.ok()) expected[kUSD] += sum(kUSD) - before, ++accepted;
        break;
      }
      case 3: {
        const std::string& to = players[static_cast<std::size_t>(pick(0, 2))];
        if (send(who, pick(-5, 50000), to, cur).ok()) ++accepted;
        break;
      }
      case 4: {
        std::int64_t amount = pick(1, 40000);
        if (purse_->debit(id(who), cur, amount)) atTables[{who, cur}] += amount, ++accepted;
        break;
      }
      case 5: {
        // Leaves the table with part of what was there; the rest was lost to another player.
        auto& chips = atTables[{who, cur}];
        if (chips == 0) break;
        std::int64_t back = pick(0, chips), lost = chips - back;
        purse_->credit(id(who), cur, back);
        chips = 0;
        const std::string& winner = players[static_cast<std::size_t>(pick(0, 2))];
        atTables[{winner, cur}] += lost;
        ++accepted;
        break;
      }
    }
    if (i % 1000 == 0) advance(kHold / 3);  // some withdrawals settle on the way
    ASSERT_EQ(sum(kUSD), expected[kUSD]) << "after operation " << i;
    ASSERT_EQ(sum(kPLAY), expected[kPLAY]) << "after operation " << i;
  }
  EXPECT_GT(accepted, 3000);
  // Each account's history adds up to its balance.
  for (const auto& n : players) {
    Json h = cashier_->history(id(n), Json{{"limit", 100}}).payload;
    std::map<int, std::int64_t> net;
    for (const auto& m : cashier_->movements()) {
      if (m.account != id(n) || m.state == Cashier::State::cancelled) continue;
      bool in =
          m.kind == Cashier::Kind::deposit || m.kind == Cashier::Kind::transferIn || m.kind == Cashier::Kind::cashOut;
      net[m.currencyId] += in ? m.amount : -m.amount;
    }
    std::int64_t startUSD = n == "demo" ? 250000 : 0, startPLAY = n == "demo" ? 100000 : 0;
    EXPECT_EQ(startUSD + net[kUSD], balance(n, kUSD)) << n;
    EXPECT_EQ(startPLAY + net[kPLAY], balance(n, kPLAY)) << n;
  }
}

TEST_F(RoomCashierTest, BalancesAndPendingWithdrawalsSurviveARestart) {
  start(true);
  ASSERT_TRUE(deposit("demo", 12345, "card").ok());
  ASSERT_TRUE(withdraw("demo", 5000, "bank", bankInfo).ok());
  ASSERT_TRUE(send("demo", 345, "bob").ok());
  ASSERT_TRUE(purse_->debit(id("demo"), kPLAY, 700));
  advance(0.1);
  std::int64_t usd = balance("demo", kUSD), play = balance("demo", kPLAY);
  EXPECT_EQ(usd, 250000 + 12345 - 5000 - 345);
  Json before = history("demo");

  start(true);  // the accounts start from their defaults; the books put the balances back
  EXPECT_EQ(balance("demo", kUSD), usd);
  EXPECT_EQ(balance("demo", kPLAY), play);
  EXPECT_EQ(balance("bob", kUSD), 345) << "the accounts known at the start get their balances back";
  EXPECT_EQ(history("demo"), before);
  ASSERT_TRUE(cashier_->cancelWithdrawal(id("demo"), Json{{"currency", kUSD}}).ok()) << "still pending";
  EXPECT_EQ(balance("demo", kUSD), usd + 5000);
  // New movements do not reuse the numbers of the old ones.
  ASSERT_TRUE(deposit("demo", 1000, "card").ok());
  EXPECT_GT(history("demo")["transactions"][0]["id"].get<std::int64_t>(),
            before["transactions"][0]["id"].get<std::int64_t>());
}

TEST_F(RoomCashierTest, DamagedBooksAreSetAsideAndNothingIsGuessed) {
  std::filesystem::create_directories(dir_);
  const std::pair<const char*, const char*> files[] = {
      {"not json", "{\"balances\": "},
      {"another version", R"({"version": 9, "balances": {"demo": {"USD": 1}}})"},
  };
  for (const auto& [what, text] : files) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(booksPath()) << text;
    start(true);
    EXPECT_EQ(balance("demo", kUSD), 250000) << what;
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      aside += e.path().filename().string().find("room-books.json.damaged") == 0;
    EXPECT_EQ(aside, 1) << what << ": the old file is kept";
  }
  // Amounts that are no whole units in range are left out; the rest is taken.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::ofstream(booksPath()) << R"({"version": 1, "balances": {"demo": {"USD": 12.5, "PLAY": 40, "EUR": -3}}})";
  start(true);
  EXPECT_EQ(balance("demo", kUSD), 0);
  EXPECT_EQ(balance("demo", kPLAY), 40);
}

}  // namespace
}  // namespace engine::room
