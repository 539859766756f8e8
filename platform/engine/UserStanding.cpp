#include "platform/engine/UserStanding.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/TableManager.h"

namespace engine {

using foundation::Json;

BugReportingStatus bugReportingStatusOf(const UserModel& user) {
  auto v = foundation::jsonOptionalInt(user.raw, protocol::field::kBugReportingStatus);
  return v ? bugReportingStatusFromWire(*v) : BugReportingStatus::allowed;
}

VerificationStatus verificationStatusOf(const UserModel& user) {
  auto v = foundation::jsonOptionalInt(user.raw, protocol::field::kVerificationStatus);
  return v ? verificationStatusFromWire(*v) : VerificationStatus::notVerified;
}

std::optional<RakebackStanding> rakebackOf(const UserModel& user) {
  const Json* r = foundation::jsonMember(user.raw, protocol::field::kRakeback);
  return r ? RakebackStanding::fromJson(*r) : std::nullopt;
}

int64_t selectedCurrencyOnTableUnits() {
  auto c = SessionManager::shared().selectedCurrency();
  if (!c) return 0;
  double total = 0;
  for (const auto& table : TableManager::shared().activeTables())
    if (table && !table->isTournament && !table->isReplay && table->currency.code == c->code) total += table->myChips();
  return static_cast<int64_t>(std::llround(std::clamp(total, 0.0, static_cast<double>(protocol::kMaxAmount))));
}

}  // namespace engine
