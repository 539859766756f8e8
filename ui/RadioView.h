#pragma once
// A check box with a text, the whole row tappable. The row shows its view model and does not
// tick itself: a tap runs the model's action, and the box changes only when the owner sets a
// new model.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/StackView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

struct RadioViewViewModel {
  bool isOn = false;
  bool hideBox = false;  // the box is not shown at all
  std::string text;
  std::function<void()> onAction;
};

class RadioView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "RadioView"; }

  static constexpr double kLeadingInset = 6;
  static constexpr double kTrailingInset = 8;
  static constexpr double kSpacing = 8;
  static constexpr double kBoxInset = 8;  // the box is the row's height less this
  static constexpr double kBoxCornerRadius = 6;

  const std::optional<RadioViewViewModel>& viewModel() const { return viewModel_; }
  // Applied at once: the text, the ticked image or none, the box hidden or shown.
  void setViewModel(std::optional<RadioViewViewModel> model);

  const std::shared_ptr<PokerImageView>& checkMarkView() const { return checkMarkView_; }
  const std::shared_ptr<LabelText>& textView() const { return textView_; }
  const std::shared_ptr<ui::StackView>& hStack() const { return hStack_; }

  void setupView() override;
  // Runs the model's action; without a model nothing happens.
  void tapped();

  // The keyboard reaches the row with Tab and presses it with Space or Return, as a click.
  bool canBecomeFirstResponder() const override;
  bool keyDown(const ui::Event& e) override;
  bool drawsFocusRing() const override;
  void didBecomeFirstResponder() override { setNeedsDisplay(); }
  void didResignFirstResponder() override { setNeedsDisplay(); }

 protected:
  std::string describeState() const override;

 private:
  std::optional<RadioViewViewModel> viewModel_;
  std::shared_ptr<PokerImageView> checkMarkView_;
  std::shared_ptr<LabelText> textView_;
  std::shared_ptr<ui::StackView> hStack_;
};

}  // namespace app
