#pragma once
// A short question with one button per answer, on the centred popup: a bold top line, an
// optional message under it and a row of answers. Tapping an answer reports its index at once
// and closes the popup. The top line can count seconds down, "T(5s)"; when the count passes 0
// the popup closes without an answer. Texts are shown from show() on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ReusablePopupView.h"
#include "ui/platform/Engine.h"
#include "platform/ui/StackView.h"

namespace app {

class QuestionViewPopup : public ReusablePopupView {
 public:
  // Build through ui::View::make<QuestionViewPopup>(topText, bottomText, buttons, host, width,
  // height).
  QuestionViewPopup(Passkey key, std::optional<std::string> topText, std::string bottomText,
                    std::vector<std::string> buttons, std::shared_ptr<ui::View> superView, double width, double height);
  std::string typeName() const override { return "QuestionViewPopup"; }

  static constexpr double kInset = 8;
  static constexpr double kStackSpacing = 12;
  static constexpr double kButtonSpacing = 8;
  static constexpr double kTextSize = 13;
  static constexpr double kButtonTextSize = 13.6;

  // Answer titles, left to right; a title's index is its answer.
  std::vector<std::string> buttons;
  std::optional<std::string> topText;
  // Empty: no message line.
  std::string bottomText;
  // Hears the index of the tapped answer; never the end of the countdown.
  std::function<void(int)> actionCompletion;
  // Seconds left; 0 is no countdown.
  int seconds = 0;
  std::shared_ptr<ui::StackView> bottomStack;
  std::shared_ptr<LabelText> topTextLabel;
  std::shared_ptr<LabelText> bottomTextLabel;
  // The countdown's timer; cleared on every way out and with the popup.
  engine::Timers timers;

  // Starts a countdown of `from` seconds (more than 0) ticking once a second, then shows the
  // popup.
  void startCountdown(int from);

  virtual void setupStack();
  virtual void setupButtons();
  virtual void buttonTapped(ui::Control& sender);
  virtual void countdownTick();

  // The answer buttons, left to right.
  std::vector<std::shared_ptr<ZarvoButton>> answerButtons() const;
  // What the top line reads when shown: the top text alone while no countdown runs.
  std::string topLine() const;
  // What it reads during a countdown, down to "T(0s)".
  std::string countdownLine() const;

  void show() override;
  void hide() override;

 protected:
  void didInit() override;

 private:
  std::shared_ptr<ui::StackView> stack_;
  double width_;
  double height_;
};

}  // namespace app
