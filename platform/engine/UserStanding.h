#pragma once
// The signed-in user's standing as the main menu reads it, from the user's record.

#include <cstdint>
#include <optional>

#include "platform/engine/AccountStanding.h"
#include "platform/engine/SessionManager.h"

namespace engine {

// An account the room says nothing about may report and is not verified.
BugReportingStatus bugReportingStatusOf(const UserModel& user);
VerificationStatus verificationStatusOf(const UserModel& user);
std::optional<RakebackStanding> rakebackOf(const UserModel& user);

// The user's chips at the open cash tables of the skin's selected currency, in the currency's
// smallest units.
int64_t selectedCurrencyOnTableUnits();

}  // namespace engine
