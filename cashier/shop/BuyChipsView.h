#pragma once
// The popup in which a player at a cash table brings chips from the balance to the table: the
// balance available in the table's currency, an amount field pre-filled with the suggested buy,
// minimum and maximum buttons, confirm and cancel, and a countdown when the room asks for a buy
// within a time. The limits are the engine's BuyChipsHelper; amounts go out as whole units.

#include <memory>
#include <optional>
#include <string>

#include "ui/PopInView.h"
#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/BuyChipsHelper.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/TextField.h"

namespace app {

class BuyChipsView : public PopInView, public ui::TextFieldDelegate {
 public:
  static constexpr double kWidth = 370;
  static constexpr double kHeight = 208;

  // Build through ui::View::make<BuyChipsView>(provider, mainWindow, 370).
  BuyChipsView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
               std::shared_ptr<ui::View> mainWindow, double viewWidth);
  ~BuyChipsView() override;
  std::string typeName() const override { return "BuyChipsView"; }

  std::optional<engine::BuyChipsHelper> buyHelper;
  std::shared_ptr<runloop::Timer> timer;
  int time = 0;
  bool isRebuySituation = false;
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider;

  std::shared_ptr<AspectFitImage> timeImageView;
  std::shared_ptr<LoginTextField> amountTextField;
  std::shared_ptr<LabelText> titleView, availableLblView, timeLabel;
  std::shared_ptr<ZarvoButton> confirmButton, minButton, maxButton, cancelButton;
  std::shared_ptr<BaseView> containerView;

  void setupContent() override;
  void show() override;
  void hide(bool animated, std::function<void()> completion = {}) override;
  void backgroundTapped() override;
  void startTimer(int seconds);

  void confirm();
  void minOrMax(int tag);
  void textChanged();
  void cancelButtonTapped();
  void tick();

  // ---- ui::TextFieldDelegate: digits, points and commas only ----
  bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

  // The helper's reason the typed amount cannot be bought, as the player reads it; "" when it can.
  std::string typedAmountProblem() const;

 private:
  void refreshValues();
  void showVerdict();
  void updateTimeDisplay();
  void closeWithoutBuying();
};

}  // namespace app
