#pragma once
// The tour's cashier against the local room, the demo player signed in: its deposit and
// withdraw forms, the history after a few payments, the verification and transfer pages; and
// the buy-chips popup over a table with its countdown running.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "cashier-deposit", "cashier-withdraw", "cashier-history", "cashier-verification",
// "cashier-transfer" and "table-buy-chips".
bool tourCashier(const TourShot& shoot);

}  // namespace app
