#pragma once
// Balances and tickets in memory for tournament tests; a player not seen yet starts with
// `startBalance`.

#include <cstdint>
#include <map>

#include "platform/engine/room/Tournament.h"

namespace engine::room::testing {

class FakePurse : public Purse {
 public:
  std::int64_t startBalance = 1'000'000;
  std::map<std::int64_t, std::int64_t> balance;
  std::map<std::int64_t, int> tickets;

  std::int64_t& of(std::int64_t p) {
    auto [it, added] = balance.try_emplace(p, startBalance);
    return it->second;
  }
  bool debit(std::int64_t p, int, std::int64_t amount) override {
    if (of(p) < amount) return false;
    of(p) -= amount;
    return true;
  }
  void credit(std::int64_t p, int, std::int64_t amount) override { of(p) += amount; }
  bool takeTicket(std::int64_t p, std::int64_t) override {
    if (tickets[p] <= 0) return false;
    --tickets[p];
    return true;
  }
  void returnTicket(std::int64_t p, std::int64_t) override { ++tickets[p]; }
};

}  // namespace engine::room::testing
