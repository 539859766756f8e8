/*
 * Runs the cashier calls of the shared Socket against an in-process LocalRoom on virtual time and
 * checks what the player would see: the session's balance, the posted notifications and the
 * messages given to the cashier listener. Requests go out through Socket, answers arrive once
 * advance() moves the clock, and the fixture collects them in notes and in the listener. The
 * engine objects are process-wide singletons, so stop() resets them before the room is released.
 * Calling stop() and then startAndSignIn() on the same directory acts as a client restart, which
 * shows that balance and pending withdrawal are kept outside the process's memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/ApiManager.h"
#include "platform/engine/CashierModels.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/SecureRandom.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using foundation::Json;
using N = NotificationNames;

class Listener : public CashierListenerDelegate {
 public:
  void openCashierURL(const std::string& url) override { urls.push_back(url); }
  void showServerMessage(const Json& message) override { messages.push_back(message); }
  std::vector<std::string> urls;
  std::vector<Json> messages;
};

// The engine's socket against the local room, the demo player signed in, the room's books kept
// next to the preferences as the application keeps them.
class EngineCashierTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    ::unsetenv("ZARVO_DEMO_PASSWORD");
    // The random suffix keeps two runs on one machine from sharing a directory, and so from
    // reading each other's books.
    dir_ = std::filesystem::temp_directory_path() / ("engine-cashier-" + room::SecureRandom::hex(4));
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<foundation::Preferences>(dir_.string());
    settings_->set("room.demo_password", std::string("cashier-pw"));
    settings_->set("room.seed", 5);
    // Installed before the sign-in, so messages are caught from the first one on.
    cashierListener() = listener;
    for (auto n : {N::depositResponse, N::withdrawResponse, N::balanceUpdated, N::transactionHistoryUpdated})
      observer.addListener(n, [this](const Notification& note) { notes.push_back(note); });
    startAndSignIn();
  }
  void TearDown() override {
    // The room goes before its directory does, so it is no longer running when its files are
    // removed.
    stop();
    cashierListener().reset();
    std::filesystem::remove_all(dir_);
  }
  // A failed ASSERT in here leaves only this function. After SetUp gtest then skips the test body,
  // but in the restart halfway through the test the body would go on.
  void startAndSignIn() {
    local_ = LocalRoom::start(settings_.get());
    Socket::shared().connect();
    advance(1.0);
    Socket::shared().loginWithCredentials({"demo", "cashier-pw"}, true);
    advance(1.0);
    ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  }
  // Settings, directory and collected notes survive this call; only the engine's state and the
  // room go. That is what makes it usable as the first half of a restart.
  void stop() {
    Socket::shared().resetForTesting();
    ApiManager::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    LobbyManager::shared().resetForTesting();
    local_.reset();
  }
  // Searches from the newest note back and returns null if none has the name. The pointer refers
  // into notes, so a later notification or a clear() can invalidate it: fetch it again after each
  // advance().
  const Notification* last(N name) const {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  std::filesystem::path dir_;
  std::unique_ptr<foundation::Preferences> settings_;
  std::shared_ptr<LocalRoom> local_;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  ObservableClass observer;
  std::vector<Notification> notes;
};

TEST_F(EngineCashierTest, PaymentsMoveTheBalanceTheSessionShowsAndSurviveARestart) {
  auto& session = SessionManager::shared();
  ASSERT_EQ(session.balanceUnits("USD"), 250000);
  EXPECT_FALSE(session.depositGateways().empty());
  EXPECT_FALSE(session.withdrawResponse().empty());

  Socket::shared().deposit(12345, "card", "", 1);
  advance(0.5);
  ASSERT_TRUE(last(N::depositResponse));
  EXPECT_EQ(foundation::jsonInt(*last(N::depositResponse)->objectAs<Json>(), "Value", 0), 1);
  // Amounts are in cents: 250000 + 12345 = 262345.
  EXPECT_EQ(session.balanceUnits("USD"), 262345) << "the room's push follows at once";
  ASSERT_FALSE(listener->messages.empty());
  EXPECT_EQ(listener->messages.back()["Value"], 1);

  // Refused, with the room's words: over the card's limit; to nobody; to oneself.
  Socket::shared().deposit(500001, "card", "", 1);
  advance(0.5);
  const Json* refused = last(N::depositResponse)->objectAs<Json>();
  ASSERT_TRUE(refused);
  EXPECT_TRUE((*refused)["ErrorCode"].is_number());
  EXPECT_EQ((*refused)["Reason"], "over_limit");
  EXPECT_EQ(listener->messages.back()["Text"], "The largest deposit by Card is $5,000.00.");
  // Neither transfer may touch the balance, which is why 262345 is expected again after the loop.
  for (const char* to : {"nobody-here", "DEMO"}) {
    Socket::shared().sendMoney(100, to, 1);
    advance(0.5);
    EXPECT_EQ(listener->messages.back()["Value"], 0) << to;
  }
  EXPECT_EQ(session.balanceUnits("USD"), 262345);

  // A withdrawal waits, cancellable; the history reads it back.
  Socket::shared().withdraw(60000, std::map<std::string, std::string>{{"iban", "MT84"}, {"name", "Demo"}}, "bank", 1);
  advance(0.5);
  // The amount leaves the balance when the withdrawal is requested, not when it is paid: 262345 -
  // 60000 = 202345.
  EXPECT_EQ(session.balanceUnits("USD"), 202345);
  Socket::shared().getTransactionHistory();
  advance(0.5);
  const auto* history = last(N::transactionHistoryUpdated)->objectAs<std::vector<Transaction>>();
  ASSERT_TRUE(history);
  // Just the accepted deposit and the withdrawal are listed, newest first; the refused deposit and
  // transfers left no entry.
  ASSERT_EQ(history->size(), 2u);
  EXPECT_EQ((*history)[0].statusCode, 2);
  EXPECT_EQ((*history)[1].kind, Transaction::Kind::deposit);

  // The client restarts: the room reads its books back.
  stop();
  notes.clear();
  startAndSignIn();
  EXPECT_EQ(session.balanceUnits("USD"), 202345);
  Socket::shared().cancelWithdrawal(1);
  advance(1.0);
  // Cancelling gives the held amount back: 202345 + 60000 = 262345.
  EXPECT_EQ(session.balanceUnits("USD"), 262345) << "still pending after the restart";
  history = last(N::transactionHistoryUpdated)->objectAs<std::vector<Transaction>>();
  ASSERT_TRUE(history) << "the history follows a cancel";
  EXPECT_EQ((*history)[0].state, "cancelled");
}

}  // namespace
}  // namespace engine
