#pragma once
// A bounty tournament player's bounty under the seat: a small plate with the amount in the
// bounty currency, gold when the player's head carries bounty won from others; hidden without
// a bounty. refresh() writes the last configuration again (after the currency's look changed).

#include <optional>
#include <string>

#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/LabelText.h"

namespace viewlayer {

class BountyLabel : public LabelText {
 public:
  using LabelText::LabelText;
  std::string typeName() const override { return "BountyLabel"; }

  // amount and the details' two values in the currency's smallest units.
  void configure(double amount, const engine::Currency& currency, bool flag, std::optional<double> detailAmount,
                 std::optional<double> detailWon);
  void clear();
  void refresh();

  bool flag() const { return flag_; }

 protected:
  void didInit() override;

 private:
  double amount_ = 0;
  engine::Currency currency_;
  bool flag_ = false;
  std::optional<double> detailAmount_, detailWon_;
};

}  // namespace viewlayer
