#pragma once
// The tournament's rebuy or add-on offer at the table: what it costs and gives, and one button
// per answer. The table shows it when the room offers one; what an answer buys is the caller's
// (each answer button runs its callback, then the popup closes).
//
//   auto offer = ui::View::make<AddonRebuyPopupView>(tableView);
//   offer->onRebuy = [] { ... };
//   offer->setType(AddonRebuyPopupView::Type::rebuy, table.summary);
//   offer->show();

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "ui/ReusablePopupView.h"

namespace app {

class AddonRebuyPopupView : public ReusablePopupView {
 public:
  enum class Type { rebuy, addon };

  AddonRebuyPopupView(Passkey key, std::shared_ptr<ui::View> superView);
  std::string typeName() const override { return "AddonRebuyPopupView"; }

  static constexpr double kWidth = 300;
  static constexpr double kHeight = 150;

  // Rebuilds the texts and answers for the offer, with the tournament's prices.
  void setType(Type type, const engine::LobbyTable& tournament);
  Type type() const { return type_; }

  // One per answer; the popup closes after any of them.
  std::function<void()> onRebuy;
  std::function<void()> onDoubleRebuy;
  std::function<void()> onAddon;
  std::function<void()> onCancel;

  // What the popup reads, and its answers left to right (their titles).
  std::string titleText() const;
  std::string messageText() const;
  std::vector<std::shared_ptr<ZarvoButton>> answerButtons() const;

 protected:
  void didInit() override;

 private:
  void addAnswer(const std::string& title, bool primary, std::function<void()> AddonRebuyPopupView::*callback);

  Type type_ = Type::rebuy;
  std::shared_ptr<LabelText> title_;
  std::shared_ptr<LabelText> message_;
  std::shared_ptr<ui::StackView> answers_;
};

}  // namespace app
