#pragma once
// The pre-action toggles shown while the user waits for the turn: fold (check/fold), check or
// call, call any, and raise any on fixed-limit tables. Each toggle writes its choice straight
// into the engine's turn; update(with:) re-reads the stored choice at every table refresh.

#include <functional>
#include <memory>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace betting {

class PreBetButton : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "PreBetButton"; }

  void setupView() override;
  void layoutSubviews() override;
  void setTitle(const std::string& title);
  const std::string& title() const { return title_; }
  // Whether the title reads whole in a toggle this wide: on one line, or broken once between
  // words, at no less than the smallest size the title may shrink to.
  bool titleFits(double toggleWidth) const;
  void refreshAppearance();
  void buttonTapped();

  std::shared_ptr<ui::ImageView> bgImageView;
  bool isChecked = false;
  std::shared_ptr<ui::ImageView> checkBox;
  std::shared_ptr<viewlayer::LabelText> nameLabel;
  std::function<void()> buttonTap;

  static constexpr double kTitleInset = 26;  // the check box and its gap
  static constexpr double kTitleTrailing = 4;
  // The title shrinks to this share of its size before a toggle counts as too narrow for it.
  static constexpr double kSmallestTitleScale = 0.82;
  static constexpr double kTwoLineScale = 0.9;
  // A title's font before it shrinks.
  static ui::Font titleFont();

 private:
  std::string title_;
};

class PreBettingView : public viewlayer::BaseView {
 public:
  PreBettingView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider);
  std::string typeName() const override { return "PreBettingView"; }

  static constexpr double kPreferredWidth = 420;
  static constexpr double kPreferredHeight = 92;
  static constexpr double kToggleHeight = 44;
  static constexpr double kGap = 4;

  void setupView() override;
  void layoutSubviews() override;
  // Two rows of toggles high; as wide as its place (the table lays it along its betting bar).
  ui::Size intrinsicContentSize() const override { return {layout::noIntrinsicMetric, kPreferredHeight}; }

  void update(const engine::PlayerTurnChange& turn, const engine::Player& player);

  void foldTapped();
  void checkCallTapped();
  void callAnyTapped();
  void raiseAnyTapped();

  std::shared_ptr<PreBetButton> callAny, raiseAny, fold, checkCall;
  // Three toggles a row while every shown title fits a third of the width, else two: fold and
  // check or call below, raise any and call any above.
  int columns() const;

 private:
  std::shared_ptr<engine::ActiveTableModel> table() const;
  const engine::Player* myPlayer() const;
  void uncheckAllBut(const PreBetButton* keep);
  // The toggle's tap, with the value it writes when it is checked now.
  void write(PreBetButton& toggle, std::function<engine::PreBetAction(double roundBet, int64_t toMatch)> value);

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
};

}  // namespace betting
