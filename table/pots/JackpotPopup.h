#pragma once
// The bad-beat jackpot's winners over the table: one line per winner with what the jackpot paid
// them, for a few seconds.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/runloop/Cancellable.h"
#include "ui/ReusablePopupView.h"

namespace app {

class JackpotPopup : public ReusablePopupView {
 public:
  JackpotPopup(Passkey key, std::shared_ptr<ui::View> superView);
  std::string typeName() const override { return "JackpotPopup"; }

  static constexpr double kWidth = 300;
  static constexpr double kLineHeight = 22;

  // Shows the winners (amounts in the currency's smallest unit) and hides after `hideAfter`
  // seconds (none when 0 or less). A second call replaces the lines and the time.
  void show(const std::vector<engine::JackPotWinnersTablePlayer>& winners, int hideAfter,
            const engine::Currency& currency);
  // The lines shown, top to bottom: the title, then "NAME  AMOUNT" per winner.
  std::vector<std::string> lines() const;

  void hide() override;

 protected:
  void didInit() override;

 private:
  std::shared_ptr<ui::StackView> rows_;
  runloop::Cancellable hideTimer_;
};

}  // namespace app
