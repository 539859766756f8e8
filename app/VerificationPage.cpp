#include "app/VerificationPage.h"

#include "account/verification/VerificationView.h"
#include "cashier/CashierController.h"

namespace app {

void installVerificationPage() {
  CashierController::makeVerificationView() = [] { return ui::View::make<VerificationView>(); };
}

}  // namespace app
