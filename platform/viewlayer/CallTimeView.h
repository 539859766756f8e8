#pragma once
// A player's call-time mark: a stopwatch badge with the time left while the player's call
// time runs (accepted with time left); hidden otherwise.

#include <memory>
#include <string>

#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PokerImageView.h"

namespace viewlayer {

class CallTimeView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CallTimeView"; }

  std::shared_ptr<PokerImageView> icon = ui::View::make<PokerImageView>();
  std::shared_ptr<LabelText> label = ui::View::make<LabelText>();

  // Shows the player's running call time ("m:ss"), or hides.
  void setupCalltimeLabelForPlayer(const engine::Player& player);
  void clear();

  void setupView() override;
};

}  // namespace viewlayer
