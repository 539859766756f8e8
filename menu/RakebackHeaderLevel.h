#pragma once
// The rakeback level strip of the main menu's header: the level's title, the current and next
// level's names with their percent, and a bar of the progress between them; at the top level a
// line saying so. Filled from the session user's rakeback standing.

#include <memory>

#include "ui/platform/ViewLayer.h"

namespace app {

class RakebackHeaderLevel : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "RakebackHeaderLevel"; }

  std::shared_ptr<LabelText> titleLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> leftLevelLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> rightLevelLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> percentLabel = ui::View::make<LabelText>();
  std::shared_ptr<ui::View> progressTrack = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> progressFill = ui::View::make<ui::View>();
  std::shared_ptr<LabelText> topLevelLabel = ui::View::make<LabelText>();

  // The progress the bar shows, 0 to 1 (tests read it).
  double progress() const { return progress_; }

  void setupView() override;
  void configure();

 private:
  double progress_ = 0;
};

// The popup of the rakeback levels over the main window; one at a time.
class RakeBackViewHandler {
 public:
  static RakeBackViewHandler& shared();
  bool isShowing() const { return isShowing_; }
  // Nothing when shown already, without a main window, or when the user has no level.
  void show();
  void hide();

 private:
  bool isShowing_ = false;
  std::weak_ptr<ui::View> layer_;
};

}  // namespace app
